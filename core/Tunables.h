#pragma once

#include <cstddef>
#include <cstdint>

// Every number the program is tuned by, and the title its windows show. The build and the tests read them from
// here too.
namespace bimzel {

inline constexpr char WindowTitle[] = "Bimzel Simulator";

// A window's client area, in logical units.
inline constexpr int WindowWidth = 150;
inline constexpr int WindowHeight = 137;

// Each tick moves a window this far on each axis, in logical units.
inline constexpr int StepUnits = 5;
// How often a moving window steps: about the shortest interval a desktop's timers keep to.
inline constexpr int TickMilliseconds = 10;

// How many ticks a window may step ahead of the place the window manager last answered: full speed while answers
// take up to half a second (a Wayland session's manager takes one to three ticks, and on a busy machine now and then
// tens).
// A window held back that long has met a stall, and goes on from where it stands once answered.
inline constexpr int MaxLeadTicks = 50;

// Beyond this many open windows the desktop, not the program, would be the first to give way.
inline constexpr int MaxOpenWindows = 10000;

// Moves in flight to the window manager for all windows together: at most as many as it answers in this while,
// since it takes them in turn and the user's clicks, which it passes on, wait behind all of them. It slows down
// with every window it has (at ten thousand, a move costs it a busy X server's round trip).
inline constexpr std::int64_t MoveQueueMs = 1000;
inline constexpr int MaxMovesInFlight = 512;
inline constexpr int MinMovesInFlight = 8;
// How long nobody may answer a move before one is asked again, at first and at the most.
inline constexpr std::int64_t FirstPatienceMs = 1000;
inline constexpr std::int64_t LongestPatienceMs = 16000;
// Answers that overtake a request are taken seriously only after this long, in case of a small reordering.
inline constexpr std::int64_t OvertakenAfterMs = 250;
// Earlier requests of one window remembered, so that their late answers are not taken for moves by others.
inline constexpr std::size_t MaxSupersededMoves = 16;

// How many of the window manager's latest answers its pace is learnt from (each counts for one in so many): moves
// come in bursts of hundreds and average out over more; maps come fewer, and its pace at them changes as it
// takes on more windows.
inline constexpr int MovePaceSmoothing = 16;
inline constexpr int ShowPaceSmoothing = 8;
// Answers are read once a round of ticks, before its first move: a read asked for within this while of the last
// belongs to the same round, whose windows' timers all fall due together.
inline constexpr std::int64_t AnswerReadMs = TickMilliseconds / 2;

// Windows shown and not yet mapped by the window manager: at most as many as it maps in this while, since a click
// queued behind them waits as long, and never more than a batch. A batch is enough that a burst of hundreds
// reaches it before the moves of the windows it has already mapped (which it takes in turn with the maps); a
// few keep it busy however slow it has become.
inline constexpr std::int64_t ShowQueueMs = 500;
inline constexpr std::size_t MaxUntakenShows = 512;
inline constexpr std::size_t MinUntakenShows = 8;
// A manager that never maps a window (none running, or one that keeps it hidden) must not hold up the rest.
inline constexpr std::int64_t ShowGiveUpMs = 2000;

// An error box's lines are cut to the screen's usable width over this, half the screen: the rest is room for the
// box's icon and margins. Never narrower than the floor, however small the screen; where no screen can be asked,
// as wide as on a common one.
inline constexpr int BoxTextScreenDivisor = 2;
inline constexpr int MinBoxTextWidest = 200;
inline constexpr int BoxTextWidestWithoutScreen = 600;

} // namespace bimzel
