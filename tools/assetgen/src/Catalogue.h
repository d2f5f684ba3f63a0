#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace assetgen {

// Where a job writes: resource paths map to OUT/<path>.png and OUT/<path>.ogg.
class Output {
 public:
  explicit Output(std::string dir) : dir_(std::move(dir)) {}
  void Png(const std::string& path, const Canvas& canvas) const;
  void Sound(const std::string& path, const std::vector<float>& samples) const;
  std::string PngFile(const std::string& path) const { return dir_ + "/" + path + ".png"; }
  std::string SoundFile(const std::string& path) const { return dir_ + "/" + path + ".ogg"; }

 private:
  std::string dir_;
};

// One unit of work: draws or synthesizes the listed resources.
struct Job {
  std::string family;                // the contact sheet's row label
  std::vector<std::string> outputs;  // resource paths it writes
  bool sound = false;
  std::function<void(const Output&)> run;
};

// Every job of the game's assets, in contact-sheet order.
std::vector<Job> Catalogue();

// The cores this process may run on; more workers than that only thrash the caches.
unsigned AvailableCores();

// Runs the jobs on worker threads; rethrows the first failure after all workers stopped.
void Generate(const std::vector<Job>& jobs, const std::string& outDir, unsigned threads);

// Writes one PNG that shows every sprite family, reading the files of outDir.
void WriteContactSheet(const std::vector<Job>& jobs, const std::string& outDir,
                       const std::string& sheetFile);

// Frees the font and drawing caches that cairo and fontconfig keep for the whole process, so
// leak checkers see a clean exit. Call once, after the last drawing.
void ReleaseLibraryCaches();

// The families, one adder per source file.
void AddDice(std::vector<Job>& jobs);
void AddPins(std::vector<Job>& jobs);
void AddBoards(std::vector<Job>& jobs);
void AddClubs(std::vector<Job>& jobs);
void AddAvatars(std::vector<Job>& jobs);
void AddEffects(std::vector<Job>& jobs);
void AddBadges(std::vector<Job>& jobs);
void AddUi(std::vector<Job>& jobs);
void AddGlyphs(std::vector<Job>& jobs);
void AddStats(std::vector<Job>& jobs);
void AddShapes(std::vector<Job>& jobs);
void AddWidgets(std::vector<Job>& jobs);
void AddFlags(std::vector<Job>& jobs);
void AddSounds(std::vector<Job>& jobs);

}  // namespace assetgen
