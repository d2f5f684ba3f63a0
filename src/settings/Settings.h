#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Setting.h"

/// Every key the game keeps in the settings store, declared once: its type, the value an absent
/// key reads as, the value the first launch writes where it writes one, and one line on what it
/// holds. The key strings are what stored data carries: never change one. A new key is added
/// here and to kAll; tests refuse a key used anywhere else.
namespace settings {

inline constexpr int kOne = 1;
inline constexpr int kIntMax = 2147483647;
inline constexpr float kFirstRunVolume = 0.75f;
inline constexpr int kSeatsOnFirstRun[4] = {1, 0, 1, 0};

// The application core's own group, loaded at start-up and saved with the options.
inline constexpr IntSetting kSoundState =
    IntSetting{"SoundState", 0, "Sound: 0 on, 1 muted"}.Range(0, 1);
inline constexpr IntSetting kFirstRun{"FirstRun", 0,
                                      "1 once the first launch's set-up is complete"};
inline constexpr IntSetting kCoins = IntSetting{"Coins", 0, "The coin balance"}.Range(0, kIntMax);
inline constexpr IntSetting kRules =
    IntSetting{"RULES", 0, "The rule set, 1 to 3; absent, it plays as 1", &kOne}.Range(1, 3);
inline constexpr FloatSetting kMusicVolume =
    FloatSetting{"MusicVolume", 0.0f, "Music volume", &kFirstRunVolume}.Range(0.0f, 1.0f);
inline constexpr FloatSetting kSfxVolume =
    FloatSetting{"SFXVolume", 0.0f, "Sound effects volume", &kFirstRunVolume}.Range(0.0f, 1.0f);
inline constexpr IntSetting kSafeOn =
    IntSetting{"SafeOn", 0, "1 when the safe-fields option is on", &kOne}.Range(0, 1);
inline constexpr IntSetting kRollThreeTimes =
    IntSetting{"ROLL_THREE_TIMES", 0, "1 when the roll-three-times option is on"}.Range(0, 1);
inline constexpr IntSetting kAutoMove =
    IntSetting{"AUTOMOVE", 0, "1 when the automatic-move option is on"}.Range(0, 1);
inline constexpr IntSetting kShapesOn =
    IntSetting{"ShapesOn", 0, "1 when each seat carries a symbol beside its colour"}.Range(0, 1);
inline constexpr IntSetting kReducedMotion =
    IntSetting{"ReducedMotion", 0,
               "1 when turns are not animated and flashing effects are left out"}
        .Range(0, 1);
inline constexpr IntSetting kSelectedLanguage =
    IntSetting{"SelectedLanguage", 0, "The interface language's index"}.Range(0, 35);

// Statistics.
inline constexpr IntSetting kSix =
    IntSetting{"SIX", 0, "Sixes the home seat threw"}.Range(0, kIntMax);
inline constexpr IntSetting kEat =
    IntSetting{"EAT", 0, "Pins the home seat struck"}.Range(0, kIntMax);
inline constexpr IntSetting kEaten =
    IntSetting{"EATEN", 0, "Home-seat pins struck by others"}.Range(0, kIntMax);
inline constexpr IntSetting kWin =
    IntSetting{"WIN", 0, "Matches the home seat won"}.Range(0, kIntMax);
inline constexpr IntSetting kLose =
    IntSetting{"LOSE", 0, "Matches the home seat lost"}.Range(0, kIntMax);
/// The all-match dice totals of seats 1 to 4, "n1,n2,n3,n4,n5,n6,replaced".
inline constexpr StringFamily kDiceFaces{
    "DiceFaces",
    "",
    Numbering::Decimal,
    1,
    4,
    "",
    "A seat's dice faces over all matches, and sixes replaced"};

// The seats.
inline constexpr IntFamily kSeatOn = IntFamily{"Player",
                                               "IsOn",
                                               Numbering::SeatWord,
                                               1,
                                               4,
                                               0,
                                               "1 when the seat plays the next match",
                                               kSeatsOnFirstRun}
                                         .Range(0, 1);
inline constexpr StringFamily kSeatName{"Player",
                                        "Name",
                                        Numbering::SeatWord,
                                        1,
                                        4,
                                        "",
                                        "The seat's name; empty gives the default name"};
inline constexpr IntFamily kSeatAvatar =
    IntFamily{"Player",
              "",
              Numbering::Decimal,
              1,
              4,
              0,
              "The seat's avatar, 1 to 20 (above 16 a CPU); 0 gives the "
              "seat's default"}
        .Range(0, 20);

// The board.
inline constexpr IntSetting kTableStep =
    IntSetting{"TableStep", 0, "The board's quarter turns"}.Range(0, 3);
inline constexpr IntFamily kAvatarState =
    IntFamily{"Avatar", "state", Numbering::Decimal, 1, 4, 0, "The turn of a seat's corner picture"}
        .Range(0, 3);

// The equipment shop, family by family: dice, pins, board, background.
inline constexpr IntFamily kOwnedBall =
    IntFamily{"Ball", "", Numbering::Decimal, 0, 9, 0, "1 when that dice design is owned"}.Range(0,
                                                                                                 1);
inline constexpr IntFamily kOwnedPin =
    IntFamily{"Pin", "", Numbering::Decimal, 0, 19, 0, "1 when that pin design is owned"}.Range(0,
                                                                                                1);
inline constexpr IntFamily kOwnedLane =
    IntFamily{"Lane", "", Numbering::Decimal, 0, 29, 0, "1 when that board design is owned"}.Range(
        0, 1);
inline constexpr IntFamily kOwnedClub =
    IntFamily{"Club", "", Numbering::Decimal, 0, 17, 0, "1 when that background design is owned"}
        .Range(0, 1);
inline constexpr IntSetting kActiveBall =
    IntSetting{"ActiveBall", 0, "The dice design in use"}.Range(0, 9);
inline constexpr IntSetting kActivePin =
    IntSetting{"ActivePin", 0, "The pin design in use"}.Range(0, 19);
inline constexpr IntSetting kActiveLane =
    IntSetting{"ActiveLane", 0, "The board design in use"}.Range(0, 29);
inline constexpr IntSetting kActiveClub =
    IntSetting{"ActiveClub", 0, "The background design in use"}.Range(0, 17);
inline constexpr IntSetting kBallPos =
    IntSetting{"BallPos", 0, "The dice design the shop shows first"}.Range(0, 9);
inline constexpr IntSetting kPinPos =
    IntSetting{"PinPos", 0, "The pin design the shop shows first"}.Range(0, 19);
inline constexpr IntSetting kLanePos =
    IntSetting{"LanePos", 0, "The board design the shop shows first"}.Range(0, 29);
inline constexpr IntSetting kClubPos =
    IntSetting{"ClubPos", 0, "The background design the shop shows first"}.Range(0, 17);

// A match in progress.
inline constexpr StringSetting kMatchJournal{"MatchJournal", "",
                                             "The unfinished match's decisions, for a resume"};
inline constexpr StringSetting kMatchJournalSetAside{
    "MatchJournalSetAside", "", "A journal that did not replay, kept for a look; nothing reads it"};

// The services.
inline constexpr IntSetting kRateCounter{"RateCounter", 0, "The rate prompt's event counter"};
inline constexpr IntSetting kRateLaunches{"RateLaunches", 0,
                                          "Launches counted towards the rate prompt"};
inline constexpr IntSetting kRateDone{"RateDone", 0, "1 once the player has rated or said no"};
inline constexpr IntSetting kLeaderboardBest{"LeaderboardBest", 0,
                                             "The best score sent to the local leaderboard"};

/// The whole table, in the order the listing shows it.
inline constexpr auto kAll = std::to_array<const Declaration*>({
    &kSoundState.d,
    &kFirstRun.d,
    &kCoins.d,
    &kRules.d,
    &kMusicVolume.d,
    &kSfxVolume.d,
    &kSafeOn.d,
    &kRollThreeTimes.d,
    &kAutoMove.d,
    &kShapesOn.d,
    &kReducedMotion.d,
    &kSelectedLanguage.d,
    &kSix.d,
    &kEat.d,
    &kEaten.d,
    &kWin.d,
    &kLose.d,
    &kDiceFaces.d,
    &kSeatOn.d,
    &kSeatName.d,
    &kSeatAvatar.d,
    &kTableStep.d,
    &kAvatarState.d,
    &kOwnedBall.d,
    &kOwnedPin.d,
    &kOwnedLane.d,
    &kOwnedClub.d,
    &kActiveBall.d,
    &kActivePin.d,
    &kActiveLane.d,
    &kActiveClub.d,
    &kBallPos.d,
    &kPinPos.d,
    &kLanePos.d,
    &kClubPos.d,
    &kMatchJournal.d,
    &kMatchJournalSetAside.d,
    &kRateCounter.d,
    &kRateLaunches.d,
    &kRateDone.d,
    &kLeaderboardBest.d,
});

/// The declaration that holds `key`, or null when no declaration does.
const Declaration* Find(std::string_view key);

/// The table as text, one line a declaration: name, type, default, first-run value, accepted
/// range and description, separated by tabs, under a heading line.
std::string Listing();

/// One line for each stored value outside its declaration's range, naming the key, the value
/// held and the value it reads as instead.
std::vector<std::string> OutOfRange();
/// Logs those lines as errors: once a launch, where the store is first read.
void LogOutOfRange();

}  // namespace settings
