#pragma once

#include "engine/Component.h"

namespace brisquel {

class EquipmentManager;

/// On the equipment panel: the row animations call one of its operations while a browse step
/// plays, at the moment the row should show its new design.
class EquImageHelper : public engine::Component {
 public:
  EquipmentManager* equipment = nullptr;

  void SetImage1() { SetImage(1); }
  void SetImage2() { SetImage(2); }
  void SetImage3() { SetImage(3); }
  void SetImage4() { SetImage(4); }
  /// The name under which a row's animation calls its operation ("SetImage1" …).
  static const char* OperationName(int row);

 private:
  /// Hides row `row`'s badge area and refreshes the row for its shown design.
  void SetImage(int row);
};

}  // namespace brisquel
