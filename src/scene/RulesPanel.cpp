/*
 * Builds the rules screen: a back button, a coin counter, a title between two pictures, and a
 * scrolling list with the rules in five languages. The texts sit in a constant table with their
 * heights, and BuildRulesPanel turns each entry into a child of one content rectangle, all laid
 * over one another at its top. The table's order carries through to the switcher's slots, and its
 * heights hold only for the font size and width declared here. The scrolling, switching and
 * limiting components are given pointers to the rectangles built here, so those objects have to
 * exist first.
 */
#include "scene/Panels.h"

#include "app/InfoPanelsSwitcher.h"
#include "app/PanelInfoUnloader.h"
#include "app/UIManager.h"
#include "board/effects/ScrollLimit.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "localization/UiText.h"
#include "scene/PanelChrome.h"

namespace brisquel {

using namespace scenekit;

namespace {

// Tied to the table below: a change here, or to the width, changes where lines break, so each of
// the five heights has to be measured again.
constexpr int kRulesFontSize = 22;
// The list's inner width in canvas units, inside a margin on each side.
constexpr float kRulesWidth = 390.0f;
// Used twice, and both uses must agree: the list is made 390 + 2 * 15 = 420 wide, and the viewport
// takes the 30 off again, so the text wraps at the width it was measured for.
constexpr float kListMargin = 15.0f;

// One language's entry. Its index in the table is also its index in the switcher's content, so
// entries can't be reordered or inserted here alone.
struct RulesText {
  // Becomes the name of the text's object under the content; it is not shown to the player.
  const char* name;
  // Paragraphs are parted by an empty line. The adjacent literals are joined without anything
  // between them, so a piece that breaks between words has to end with its own space, or two words
  // run together.
  const char* text;
  /// The height of the text at kRulesFontSize and kRulesWidth, measured with the game's font:
  /// the tallest it sets at any window size (rounding the glyphs to whole pixels moves it by a
  /// few lines), so that the list always scrolls to its last line.
  float height;
};

// English, German, French, Italian and Turkish, in the order of InfoPanelsSwitcher::content.
constexpr RulesText kRulesText[] = {
    {"rulesTextDefault",
     "Two to four players share one device. Each player has four pins, which start in their "
     "yard, and a die of their own.\n\n"
     "When your die glows, tap it to throw. You need a six to bring a pin out of the yard onto "
     "your start field.\n\n"
     "While none of your pins is out on the track, you get up to three throws to roll a "
     "six.\n\n"
     "When pins glow, tap the one you want to move by the number thrown. Each pin travels once "
     "round the track of 40 fields and then into your four finish fields. Two of your own pins "
     "can never stand on the same field.\n\n"
     "A six that you use for a move earns you one more throw, but only once a turn.\n\n"
     "Land on another player's pin and it goes back to its yard. Passing over pins does no "
     "harm.\n\n"
     "In the finish fields a pin needs the exact number, and it may not land on or jump over "
     "your own pins.\n\n"
     "Players take their places in the order in which they bring all four pins home; the match "
     "ends when only one player is left. Good places earn coins.\n\n"
     "In the options you choose one of three rule sets, which decide when a pin has to "
     "move.\n\n"
     "The arrow button turns the board. The seat with the house is yours: only its results "
     "earn coins and count in your statistics. Tap a player's picture to turn their corner "
     "towards them.\n\n"
     "Against CPU players, flash speed lets them play without waiting.",
     1670.0f},
    {"rulesTextDe",
     "Zwei bis vier Spieler teilen sich ein Gerät. Jeder hat vier Figuren, die in seinem Haus "
     "beginnen, und einen eigenen Würfel.\n\n"
     "Leuchtet dein Würfel, tippe ihn an, um zu würfeln. Mit einer Sechs bringst du eine Figur "
     "aus dem Haus auf dein Startfeld.\n\n"
     "Solange keine deiner Figuren auf der Laufbahn steht, hast du bis zu drei Würfe, um eine "
     "Sechs zu würfeln.\n\n"
     "Leuchten Figuren auf, tippe die an, die du um die gewürfelte Augenzahl ziehen willst. "
     "Jede Figur läuft einmal um die Bahn mit 40 Feldern und zieht dann in deine vier "
     "Zielfelder ein. Zwei deiner Figuren können nie auf demselben Feld stehen.\n\n"
     "Ziehst du mit einer Sechs, darfst du noch einmal würfeln, aber nur einmal pro Zug.\n\n"
     "Kommst du auf ein Feld mit einer fremden Figur, wird sie geschlagen und muss zurück in "
     "ihr Haus. Figuren zu überspringen schadet nicht.\n\n"
     "In den Zielfeldern braucht eine Figur genau die passende Augenzahl und darf eigene "
     "Figuren weder überspringen noch auf ihnen landen.\n\n"
     "Die Plätze werden in der Reihenfolge vergeben, in der die Spieler alle vier Figuren ins "
     "Ziel bringen; die Partie endet, wenn nur noch ein Spieler übrig ist. Gute Plätze bringen "
     "Münzen.\n\n"
     "In den Optionen wählst du eines von drei Regelwerken. Es legt fest, wann eine Figur "
     "ziehen muss.\n\n"
     "Die Pfeiltaste dreht das Spielbrett. Der Platz mit dem Haus gehört dir: Nur seine "
     "Ergebnisse bringen Münzen und zählen für deine Statistik. Tippe auf das Bild eines "
     "Spielers, um seine Ecke zu ihm zu drehen.\n\n"
     "Gegen Computergegner sorgt das Blitztempo dafür, dass sie ohne Wartezeit spielen.",
     1960.0f},
    {"rulesTextFr",
     "De deux à quatre joueurs se partagent un seul appareil. Chaque joueur a quatre pions, "
     "qui partent de sa maison, et son propre dé.\n\n"
     "Quand ton dé s'illumine, touche-le pour le lancer. Il faut un six pour sortir un pion de "
     "la maison et le poser sur ta case de départ.\n\n"
     "Tant qu'aucun de tes pions n'est sur le parcours, tu as jusqu'à trois lancers pour faire "
     "un six.\n\n"
     "Quand des pions s'illuminent, touche celui que tu veux avancer du nombre obtenu. Chaque "
     "pion fait un tour complet du parcours de 40 cases, puis entre dans tes quatre cases "
     "d'arrivée. Deux de tes pions ne peuvent jamais occuper la même case.\n\n"
     "Un six joué te donne un lancer de plus, mais une seule fois par tour.\n\n"
     "Si tu t'arrêtes sur la case d'un pion adverse, il retourne dans sa maison. Passer "
     "par-dessus des pions est sans conséquence.\n\n"
     "Dans les cases d'arrivée, il faut le nombre exact, et un pion ne peut ni s'arrêter sur "
     "tes propres pions ni sauter par-dessus.\n\n"
     "Les joueurs sont classés dans l'ordre où ils rentrent leurs quatre pions\u00a0; la partie "
     "s'arrête quand il ne reste plus qu'un joueur. Les meilleures places rapportent des "
     "pièces.\n\n"
     "Dans les options, tu choisis l'une des trois variantes de règles, qui déterminent quand "
     "un pion est obligé d'avancer.\n\n"
     "Le bouton à flèche fait tourner le plateau. La place marquée d'une maison est la "
     "tienne\u00a0: seuls ses résultats rapportent des pièces et comptent dans tes "
     "statistiques. Touche l'image d'un joueur pour tourner son coin vers lui.\n\n"
     "Contre les joueurs de l'ordinateur, la vitesse éclair les fait jouer sans attendre.",
     1860.0f},
    {"rulesTextIt",
     "Da due a quattro giocatori si passano un solo dispositivo. Ogni giocatore ha quattro "
     "pedine, che partono dalla sua base, e un dado tutto suo.\n\n"
     "Quando il tuo dado si illumina, toccalo per lanciarlo. Serve un sei per portare una "
     "pedina fuori dalla base, sulla tua casella di partenza.\n\n"
     "Finché nessuna delle tue pedine è sul percorso, hai fino a tre lanci per fare sei.\n\n"
     "Quando le pedine si illuminano, tocca quella che vuoi muovere del numero uscito. Ogni "
     "pedina compie un giro completo del percorso di 40 caselle ed entra poi nelle tue quattro "
     "caselle d'arrivo. Due tue pedine non possono mai stare sulla stessa casella.\n\n"
     "Un sei usato per muovere ti dà un altro lancio, ma solo una volta per turno.\n\n"
     "Se ti fermi sulla pedina di un avversario, questa torna alla sua base. Passare sopra "
     "altre pedine non ha conseguenze.\n\n"
     "Nelle caselle d'arrivo serve il numero esatto, e una pedina non può fermarsi sulle tue "
     "pedine né scavalcarle.\n\n"
     "La classifica segue l'ordine in cui i giocatori portano all'arrivo tutte e quattro le "
     "pedine; la partita finisce quando resta un solo giocatore. I piazzamenti migliori fanno "
     "guadagnare monete.\n\n"
     "Nelle opzioni scegli uno dei tre regolamenti, che stabiliscono quando una pedina è "
     "obbligata a muoversi.\n\n"
     "Il pulsante con la freccia ruota il tabellone. Il posto con la casetta è il tuo: solo i "
     "suoi risultati fanno guadagnare monete e contano nelle tue statistiche. Tocca "
     "l'immagine di un giocatore per girare il suo angolo verso di lui.\n\n"
     "Contro i giocatori del computer, la velocità lampo li fa giocare senza attese.",
     1960.0f},
    {"rulesTextTr",
     "İki ila dört oyuncu tek bir cihazı paylaşır. Her oyuncunun, evinden başlayan dört piyonu "
     "ve kendine ait bir zarı vardır.\n\n"
     "Zarın parladığında ona dokunarak zar at. Bir piyonu evden başlangıç karene çıkarmak için "
     "altı atman gerekir.\n\n"
     "Piyonlarından hiçbiri yolda değilken altı atmak için üç hakkın vardır.\n\n"
     "Piyonlar parladığında, atılan sayı kadar ilerletmek istediğin piyona dokun. Her piyon 40 "
     "karelik yolu bir kez dolaşır, ardından dört bitiş karene girer. Kendi piyonlarından "
     "ikisi asla aynı karede duramaz.\n\n"
     "Hamle için kullandığın altı sana bir zar hakkı daha kazandırır, ama her turda yalnızca "
     "bir kez.\n\n"
     "Başka bir oyuncunun piyonunun bulunduğu kareye gelirsen o piyon evine geri döner. "
     "Piyonların üzerinden geçmenin bir zararı yoktur.\n\n"
     "Bitiş karelerinde tam sayıyı atman gerekir; bir piyon kendi piyonlarının üzerine gelemez "
     "ve üzerlerinden atlayamaz.\n\n"
     "Sıralama, oyuncuların dört piyonunu da bitişe getirdikleri sıraya göre belirlenir; tek "
     "oyuncu kaldığında oyun biter. İyi dereceler jeton kazandırır.\n\n"
     "Seçeneklerde, bir piyonun ne zaman oynamak zorunda olduğunu belirleyen üç kural "
     "setinden birini seçersin.\n\n"
     "Ok düğmesi oyun tahtasını döndürür. Ev işaretli yer senindir: yalnızca onun sonuçları "
     "jeton kazandırır ve istatistiklerine yazılır. Bir oyuncunun köşesini ona doğru çevirmek "
     "için resmine dokun.\n\n"
     "Bilgisayar oyuncularına karşı şimşek hızı, onların beklemeden oynamasını sağlar.",
     1800.0f},
};

// A picture beside the title.
engine::GameObject& Illustration(engine::GameObject& panel, const char* name, engine::Vec2 at,
                                 const char* sprite) {
  // The new object belongs to the panel; the caller gets a reference so that it can hand the
  // address on.
  engine::GameObject& o = panel.CreateChild(name);
  Rect(o, at, {56, 56});
  // The picture is decoration, so it must not catch taps meant for what lies around or under it.
  AddImage(o, sprite, kWhite).raycastTarget = false;
  // Starts hidden, and nothing in the building code shows it again; the pointer kept by the caller
  // is the way to reach it.
  o.SetActive(false);
  return o;
}

}  // namespace

void BuildRulesPanel(engine::GameObject& canvas, UIManager& ui) {
  // Has to be set before SetUpSafeArea runs: that function goes through the panels stored in `ui`
  // and passes over a null one, which would leave this screen without its strip colours.
  ui.panelInfo = &Panel(canvas, "panelInfo", "PanelInfo", false);
  engine::GameObject& panel = *ui.panelInfo;
  // The handler keeps a reference to `ui`, not a copy, so the manager must live as long as the
  // button can be tapped.
  BackButton(panel, "BackFromInfo", [&ui] { ui.BackFromInfo(); });
  ui.textCoinsInfo = &CoinCounter(panel, "textCoinsInfo");
  engine::Text& title = UiText::Mark(PanelTitle(panel, "rulesTitle", "Rules"), "menu.rules");
  // Narrowed to fit between the pictures: with centred pivots they leave the stretch from 78 + 28
  // = 106 to 402 - 28 = 374 free, about as wide as the title.
  engine::RectTransform::Of(title.gameObject()).sizeDelta = {270, 60};
  auto& unloader = panel.AddComponent<PanelInfoUnloader>();
  // The two x positions add up to the layout's width, 78 + 402 = 480, which places the pictures as
  // mirror images about its middle.
  unloader.infoBall = &Illustration(panel, "infoBall", {78, 690}, "Sprites/Icons/1");
  unloader.infoPins = &Illustration(panel, "infoPins", {402, 690}, "Sprites/Icons/2");

  engine::GameObject& list = panel.CreateChild("rulesScroll");
  // With a centred pivot the list covers 30 to 450 across and 40 to 640 upwards. Both ends stay
  // more than 25 units from the layout's edges, so SetUpSafeArea anchors the list to the middle;
  // moved closer to the top or bottom, it would follow that edge instead.
  Rect(list, {240, 340}, {kRulesWidth + 2 * kListMargin, 600});
  // Catches drags between the lines too.
  AddImage(list, "", {0, 0, 0, 0.2f});
  engine::GameObject& viewport = list.CreateChild("viewport");
  auto& view = Stretch(viewport);
  // On a stretched rectangle a negative size is an inset: 420 - 30 = 390 wide and 600 - 30 = 570
  // high, with 15 units left free on each side.
  view.sizeDelta = {-2 * kListMargin, -2 * kListMargin};
  // The text is about three times as high as the viewport; without the mask it would be drawn over
  // the title and past the bottom of the list.
  viewport.AddComponent<engine::RectMask>();
  engine::GameObject& content = viewport.CreateChild("content");
  auto& rt = engine::RectTransform::Of(content);
  // Hung from the top of the viewport: at (0, 0) the list shows its start.
  rt.anchorMin = {0.0f, 1.0f};
  // Spans the viewport from side to side, so a width of 0 in sizeDelta means the full 390 units.
  rt.anchorMax = {1.0f, 1.0f};
  // With the pivot on the top edge, a new height moves only the bottom edge. The start of the text
  // stays in place when the language changes.
  rt.pivot = {0.5f, 1.0f};
  // Matches the entry that the loop below leaves active. At 1670 units in a viewport of 570, the
  // list can travel 1100.
  rt.sizeDelta = {0.0f, kRulesText[0].height};
  rt.anchoredPosition = {0.0f, 0.0f};

  // Every language's text hangs from the top of the content; the switcher shows one of them and
  // gives the content its height.
  auto& switcher = panel.AddComponent<InfoPanelsSwitcher>();
  switcher.scrollContent = &rt;
  // Fills one slot of the switcher per entry, so its content needs room for every language in the
  // table.
  for (std::size_t i = 0; i < std::size(kRulesText); ++i) {
    engine::GameObject& o = content.CreateChild(kRulesText[i].name);
    auto& textRect = engine::RectTransform::Of(o);
    textRect.anchorMin = {0.0f, 1.0f};
    textRect.anchorMax = {1.0f, 1.0f};
    textRect.pivot = {0.5f, 1.0f};
    // Each text keeps its own height whatever the content's is: the German one stays 1960 high
    // while the content still has the 1670 of the first entry.
    textRect.sizeDelta = {0.0f, kRulesText[i].height};
    textRect.anchoredPosition = {0.0f, 0.0f};
    engine::Text& text = AddText(o, kRulesText[i].text, kRulesFontSize, kWhite);
    // Replaces the centring that AddText sets, which suits captions but not paragraphs. AddText
    // also lets touches through the text, so a drag that starts on a line reaches the list's
    // image.
    text.alignment = engine::Text::Alignment::UpperLeft;
    // The measured heights count wrapped lines; unwrapped, each paragraph would run out of the
    // viewport to the right.
    text.wrap = true;
    // The texts share one place, so two active at once would be drawn over each other.
    o.SetActive(i == 0);
    switcher.content[i] = &o;
  }
  // Sits on the list rather than the viewport, beside the image that receives the drags.
  auto& scroll = list.AddComponent<engine::ScrollRect>();
  scroll.content = &rt;
  scroll.viewport = &view;
  // The content is exactly as wide as the viewport, so there is nothing to reach sideways.
  scroll.horizontal = false;
  // Every opening starts at the top of the rules.
  panel.AddComponent<ScrollLimit>().scrollRect = &rt;
}

}  // namespace brisquel
