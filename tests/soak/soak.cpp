// soak.cpp -- runs of the bot over the level files, with the invariants after every frame.
#include "soak/soak.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <regex>
#include <sstream>

#include "base/log.hpp"
#include "engine/random.hpp"
#include "engine/scene.hpp"
#include "play/main_project.hpp"
#include "prefs/secured_player_prefs.hpp"
#include "presentation/scene_numbers.hpp"
#include "soak/bot.hpp"
#include "soak/driver.hpp"

namespace bg::soak {
namespace {

// Frames the run goes on in the scene it left for, so that what the game scene left behind is seen there.
constexpr int kFramesAfterEnd = 45;
// Caps the replays taken after a loss. The one replay from the level-complete screen adds to the
// same count but is not held to the cap, so a run can report four.
constexpr int kMaxReplaysPerRun = 3;
// Ten seconds at 30 frames a second. The count starts with the frame of the loss and covers a
// replay that was chosen but has not begun.
constexpr int kFramesToReplay = 300;

// Unsigned arithmetic wraps, so the result is defined for any input and the same on each machine.
// For one seed, different values of run give different results, since adding, xor, the shift-xors
// and an odd factor can all be undone. playRun passes fixed salts as run to draw separate values
// from one seed.
std::uint32_t mix(std::uint32_t seed, std::uint32_t run) {
    std::uint32_t h = seed * 0x9E3779B1u ^ (run + 0x7F4A7C15u);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Where a run that did not end stood, to tell a bot that cannot get on from a game that does not let it.
std::string describeState(Driver& d) {
    MainProject* mp = d.game();
    // Outside the game scene there is no controller to ask, so the scene's build index is all that
    // can be told.
    if (!mp) return "scene " + std::to_string(d.engine.scene().buildIndex());
    auto flag = [](const char* n, bool v) { return std::string(" ") + n + "=" + (v ? "1" : "0"); };
    // The hint frame: the pages' holder is always there, the frame only while pages may still show.
    SceneObject* hints = d.engine.scene().find("HintGraphics");
    std::string s =
        "type " + std::string(levelTypeName(mp->levelType)) + flag("started", mp->levelStarted) +
        flag("ready", mp->readyToAim()) + flag("paused", mp->paused) + flag("lost", mp->gameLost) +
        flag("won", mp->levelWon) + flag("inventar", mp->inventarMode) + flag("shooting", mp->shooting) +
        flag("scrolling", mp->scrolling) + flag("tutorial", mp->isTutorialOn) +
        flag("hints", hints && hints->activeInHierarchy()) +
        flag("dialog", mp->areYouSureBackground && mp->areYouSureBackground->alpha() != 0) + " launcher " +
        (mp->ballShoot ? mp->ballShoot->refName() : std::string("none")) + " queue";
    for (int i = 1; i <= 4; ++i)
        s += " " + mp->queueSlotKind(i);
    return s;
}

} // namespace

// Looks at the folder itself, not at folders inside it. With the error code passed in, a folder
// that cannot be opened gives an empty list rather than an exception.
std::vector<LevelFile> levelFilesIn(const std::string& folder) {
    std::vector<LevelFile> out;
    const std::regex name("level([0-9]+)\\.xml");
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::smatch m;
        const std::string file = entry.path().filename().string();
        // The whole name has to match: level23.xml gives 23, while level23.xml.bak is passed over.
        if (entry.is_regular_file() && std::regex_match(file, m, name))
            out.push_back({std::stoi(m[1].str()), entry.path().string()});
    }
    // Directory order is unspecified. Sorting by number (2 before 10) gives a run number the same
    // level wherever the same files are present, which replaying by run number rests on.
    std::sort(out.begin(), out.end(),
              [](const LevelFile& a, const LevelFile& b) { return a.level < b.level; });
    return out;
}

// Violations or an end that points to trouble spoil a soak. "won", "lost", "left" and "budget" are
// ordinary ends; "died" is set by runSoakInJobs for a job whose summary did not arrive.
bool SoakSummary::clean() const {
    for (long long c : counts)
        if (c != 0) return false;
    for (const RunReport& r : runs)
        if (r.end == "refused" || r.end == "capped" || r.end == "died") return false;
    return true;
}

std::string describeBoard(Driver& d) {
    MainProject* mp = d.game();
    if (!mp) return "  (no game scene)\n";
    std::string s = "  H " + std::to_string(mp->stage ? mp->stage->height() : 0.0f) + ", launcher " +
                    (mp->ballShoot ? mp->ballShoot->name() : std::string("none")) + "\n";
    for (const SpriteRef& b : mp->balls)
        if (b)
            s += "  " + b->name() + " " + b->refName() + " " + std::to_string(b->x()) + " " +
                 std::to_string(b->y()) + "\n";
    for (const SpriteRef& b : mp->lastDestroyed)
        if (b) s += "  destroyed " + b->name() + " " + b->refName() + "\n";
    s += "  last path (" + std::to_string(mp->lastPath.size()) + " points):";
    // Prints the first three and last three points: of ten, indices 0, 1, 2, 7, 8 and 9; of six or
    // fewer, all of them. The 3 is added to i rather than taken from the size, because an unsigned
    // size below 3 would wrap.
    for (std::size_t i = 0; i < mp->lastPath.size(); ++i)
        if (i < 3 || i + 3 >= mp->lastPath.size())
            s += " (" + std::to_string(int(mp->lastPath[i].x)) + ", " +
                 std::to_string(int(mp->lastPath[i].y)) + ")";
    return s + "\n";
}

// Plays one level with the bot until the game ends, the shot budget is spent or maxFrames is
// reached. The seed decides the random numbers, the screen height, the bot and the replay choices,
// so file, seed and limits describe a run. The log, the random generator and the level override
// are shared by the process, so two runs must not overlap. An empty end means the run is still
// undecided.
RunReport playRun(const LevelFile& file, std::uint32_t seed, long long maxFrames, long long shotBudget,
                  bool dump, const std::function<void(Driver& driver)>& afterShot) {
    RunReport report;
    report.level = file.level;
    report.seed = seed;
    clearLog();
    seedRandom(seed);
    MainProject::setLevelFileOverride(file.path);
    {
        // A 3:4 screen and taller phones: the board hangs from the top edge, wherever that is.
        static const float kHeights[] = {1024, 1024, 1280, 1365, 1708};
        // Two of the five entries are 1024, so about two seeds in five get that height. The salt
        // differs from the bot's, which keeps the screen and the bot's choices from being tied to
        // each other.
        Driver d(kHeights[mix(seed, 0x4E1u) % 5]);
        Bot bot(mix(seed, 0xB07u));
        InvariantChecker checker;
        // Bit 0 of the seed picks a start as a replay and bit 3, below, a replay after a win. Seed
        // 5 (binary 101) starts as a replay and leaves the level-complete screen alone; seed 77
        // (1001101) does both.
        d.startLevel(file.level, (seed & 1) != 0);
        bool sawWin = false, lossSeen = false;
        // afterEnd is -1 while the run is undecided; from zero up it counts the frames still to
        // play once the end is known.
        int afterEnd = -1, framesOnComplete = 0, awaitingGame = 0, framesLost = 0;
        const bool replayFromComplete = ((seed >> 3) & 1) != 0;
        bool replayedFromComplete = false;
        std::string boardBefore;
        long long shotsSeen = 0;
        bool shotPending = false;
        while (report.frames < maxFrames) {
            // The bot acts before the frame, so the checker sees the result of its input in the
            // same pass.
            bot.act(d);
            d.frame();
            ++report.frames;
            std::string board;
            for (Violation& v : checker.afterFrame(d.engine)) {
                auto& n = report.counts[std::size_t(v.what)];
                // Each breach is counted, but just the first of each invariant is kept with its
                // text. A fault lasting 200 frames gives a count of 200 or more and one report, so
                // the list holds at most kInvariantCount entries.
                if (n++ == 0) {
                    v.detail = "frame " + std::to_string(report.frames) + ": " + v.detail;
                    if (dump) {
                        if (board.empty()) board = describeBoard(d);
                        v.detail += "\nthe frame before:\n" + boardBefore + "this frame:\n" + board;
                    }
                    report.violations.push_back(std::move(v));
                }
            }
            // A breach cannot be foreseen, so with dump on the board is described after each
            // frame, ready to be the "frame before" of the next. A description already made for a
            // violation is reused.
            if (dump) boardBefore = board.empty() ? describeBoard(d) : board;
            if (afterShot) {
                if (checker.shots() > shotsSeen) {
                    shotsSeen = checker.shots();
                    shotPending = true;
                }
                MainProject* now = d.game();
                // The callback waits until the shot has played out: the board is ready again, the
                // level has ended or the scene is gone. This stands ahead of the afterEnd branch,
                // so a shot that settles in the closing frames is still reported. One still in
                // flight when the frames run out is not.
                if (shotPending && (!now || now->readyToAim() || now->levelEnded())) {
                    shotPending = false;
                    afterShot(d);
                }
            }
            // The log only grows: keep it short over a long run (the checker has read it).
            if (logLines().size() > 4000) clearLog();
            // Set to 45 at the end of frame N, the count reaches zero on frame N+45 and the loop
            // stops there. The bot and the checker keep working meanwhile. If maxFrames cuts this
            // short, the end already chosen stands.
            if (afterEnd >= 0) {
                if (--afterEnd <= 0) break;
                continue;
            }
            MainProject* mp = d.game();
            // The win has to be remembered here, because the controller that holds it is gone once
            // the level-complete screen is up.
            if (mp && mp->levelWon) sawWin = true;
            // From the level-complete screen a player may play the level again: the run goes on with it.
            const bool onComplete = !mp && d.engine.scene().buildIndex() == scenes::LevelComplete;
            if (onComplete && sawWin && replayFromComplete && !replayedFromComplete) {
                if (++framesOnComplete < 90) continue; // the screen counts the score up first
                // Marked before the click, so a click that finds no taker is not tried again: the
                // next frame falls through to the scene check below and ends the run as won.
                replayedFromComplete = true;
                if (d.call("onReplayClicked")) {
                    ++report.replays;
                    // The win belonged to the round before. Left set, it would make the new round
                    // count as won whenever it left the game scene.
                    sawWin = false;
                    awaitingGame = 60;
                }
                continue;
            }
            if (awaitingGame > 0) {
                // Gives the screen time to hand over to the game. 59 frames are waited out; if the
                // screen is still up on the 60th, the run ends in the branch below.
                if (onComplete && --awaitingGame > 0) continue;
                awaitingGame = 0;
            }
            if (!mp || d.engine.scene().buildIndex() != scenes::Game) {
                // The game scene leaves for the level selection only when it cannot read the level.
                const int to = d.engine.scene().buildIndex();
                report.end = sawWin ? "won" : (to == 2 ? "refused" : "left");
                afterEnd = kFramesAfterEnd;
                continue;
            }
            // lossSeen makes this happen once per loss, so the bot is asked a single time whether
            // to replay. The replay is counted when it is chosen, not when the new round starts.
            if (mp->gameLost && !lossSeen) {
                lossSeen = true;
                framesLost = 0;
                if (report.replays < kMaxReplaysPerRun && bot.replayAfterLoss()) {
                    ++report.replays;
                } else {
                    report.end = "lost";
                    afterEnd = kFramesAfterEnd;
                    continue;
                }
            }
            // A replay that the game refused (or that the bot never got to) ends the run as lost.
            if (mp->gameLost && ++framesLost > kFramesToReplay) {
                report.end = "lost";
                afterEnd = kFramesAfterEnd;
                continue;
            }
            // The game is being played again, so the next loss must count as a new one.
            if (!mp->gameLost) lossSeen = false;
            // Waiting for the board to be ready lets the last shot land and be checked before the
            // run stops. This end skips the closing frames, as the game scene is not being left.
            if (checker.shots() >= shotBudget && mp->readyToAim()) {
                report.end = "budget";
                break;
            }
        }
        // No branch above named an end, so the frames ran out. The state is read here, inside the
        // block, while the driver still exists.
        if (report.end.empty()) {
            report.end = "capped";
            report.state = describeState(d);
        }
        report.shots = checker.shots();
    }
    // The block above has closed, so the driver and its game are gone before the override is
    // lifted.
    MainProject::setLevelFileOverride("");
    clearLog();
    return report;
}

PrefsSandbox::PrefsSandbox() {
    static int made = 0;
    // The process id keeps forked jobs apart and the counter keeps sandboxes within one process
    // apart, so no two live ones share a folder.
    const auto data = std::filesystem::temp_directory_path() /
                      ("bg-soak-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
    std::filesystem::create_directories(data);
    folder_ = data.string();
    SecuredPlayerPrefs::resetInstance();
    SecuredPlayerPrefs::setDataFolder(folder_);
    SecuredPlayerPrefs::SetSecretKey(SecuredPlayerPrefs::gameKeyPhrase());
}

PrefsSandbox::~PrefsSandbox() {
    SecuredPlayerPrefs::resetInstance();
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

// Plays runs one after another until the shots are reached or maxRuns is used up, where a maxRuns
// of 0 sets no limit. With no levels it returns at once, since the level is picked by a remainder
// over their number.
SoakSummary runSoak(const SoakOptions& options, std::ostream& log) {
    SoakSummary summary;
    if (options.levels.empty()) return summary;
    const PrefsSandbox prefs;

    // Run r plays level file r (mod their number) with the seed mixed from the soak's seed and r, wherever
    // the soak began: "seed S run r" names the same run in every soak, serial or shared out.
    const int step = std::max(options.runStep, 1);
    for (int k = 0; summary.shots < options.shots && (options.maxRuns == 0 || k < options.maxRuns); ++k) {
        // With firstRun 2 and step 4 the runs are 2, 6 and 10; over five levels they play entries
        // 2, 1 and 0.
        const int run = options.firstRun + k * step;
        const LevelFile& file = options.levels[std::size_t(run) % options.levels.size()];
        const std::uint32_t seed = mix(options.seed, std::uint32_t(run));
        std::function<void(Driver&)> afterShot;
        // Adds the run number that playRun does not know. Without a callback the function stays
        // empty, and playRun then skips its tracking of shots.
        if (options.afterShot) afterShot = [&options, run](Driver& d) { options.afterShot(d, run); };
        // The last run gets just what is left: 120 shots at 50 a run make budgets of 50, 50 and 20
        // if each is used in full. A run that ends early leaves its rest to later runs.
        RunReport r = playRun(file, seed, options.maxFramesPerRun,
                              std::min(options.shotsPerRun, options.shots - summary.shots), false, afterShot);
        summary.shots += r.shots;
        summary.frames += r.frames;
        for (int i = 0; i < kInvariantCount; ++i)
            summary.counts[std::size_t(i)] += r.counts[std::size_t(i)];
        for (const Violation& v : r.violations)
            log << "level " << r.level << " seed " << r.seed << ": " << invariantName(v.what) << ": "
                << v.detail << std::endl;
        if (r.end == "refused" || r.end == "capped")
            log << "level " << r.level << " seed " << r.seed << ": the run ended " << r.end << " " << r.state
                << std::endl;
        if (options.verbose)
            log << "run " << run << ": level " << r.level << " seed " << r.seed << " " << r.end << " after "
                << r.shots << " shots, " << r.frames << " frames, " << r.replays << " replays" << std::endl;
        summary.runs.push_back(std::move(r));
    }
    return summary;
}

namespace {

// A job's summary through a pipe: a line of counts, then a line per run.
std::string encodeSummary(const SoakSummary& s) {
    // Fields are split by spaces, so an end has to be a single non-empty word. Violation texts and
    // states do not travel, as the job has already written them to the log.
    std::ostringstream o;
    o << s.shots << " " << s.frames;
    for (long long c : s.counts)
        o << " " << c;
    o << "\n";
    for (const RunReport& r : s.runs)
        o << r.level << " " << r.seed << " " << r.end << " " << r.frames << " " << r.shots << " " << r.replays
          << "\n";
    return o.str();
}

bool decodeSummary(const std::string& text, SoakSummary& s) {
    std::istringstream in(text);
    if (!(in >> s.shots >> s.frames)) return false;
    for (long long& c : s.counts)
        if (!(in >> c)) return false;
    RunReport r;
    while (in >> r.level >> r.seed >> r.end >> r.frames >> r.shots >> r.replays)
        s.runs.push_back(r);
    // After the last run the loop fails by meeting the end of the text. A token that does not
    // parse stops it sooner, and the summary is refused.
    return in.eof();
}

} // namespace

// Shares the runs among forked processes and adds up what they send back through pipes. Violations
// show up in the log as the jobs find them, so lines of different jobs can mix.
SoakSummary runSoakInJobs(const SoakOptions& options, int jobs, std::ostream& log) {
#ifdef __EMSCRIPTEN__
    jobs = 1; // the browser build has no processes to fork; one job plays the same runs
#endif
    if (jobs <= 1) return runSoak(options, log);
    // Text still buffered at the fork would be copied into each child and written again by its own
    // flush.
    log.flush();
    struct Job {
        pid_t pid;
        int fd;
    };
    std::vector<Job> started;
    for (int j = 0; j < jobs; ++j) {
        SoakOptions part = options;
        // The jobs interleave: three of them from run 0 in steps of 1 play 0, 3, 6 and 1, 4, 7 and
        // 2, 5, 8, so no run is played twice.
        part.firstRun = options.firstRun + j * std::max(options.runStep, 1);
        part.runStep = std::max(options.runStep, 1) * jobs;
        // The remainder goes to the first jobs: 10 shots over three jobs make 4, 3 and 3.
        part.shots = options.shots / jobs + (j < options.shots % jobs ? 1 : 0);
        if (options.maxRuns > 0) part.maxRuns = options.maxRuns / jobs + (j < options.maxRuns % jobs ? 1 : 0);
        // A job whose share of maxRuns came out as 0 must not start, because runSoak would take
        // that 0 as no limit.
        if (part.shots == 0 || (options.maxRuns > 0 && part.maxRuns == 0)) continue;
        int fds[2];
        if (::pipe(fds) != 0) break;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            const SoakSummary s = runSoak(part, log);
            log.flush();
            const std::string text = encodeSummary(s);
            std::size_t done = 0;
            // A pipe may take less than it is offered, so the rest is sent from where the last
            // write stopped.
            while (done < text.size()) {
                const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
                if (n <= 0) break;
                done += std::size_t(n);
            }
            ::close(fds[1]);
            std::exit(0); // through the exit handlers: a leak check that fails gives the job a failing status
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            break;
        }
        started.push_back({pid, fds[0]});
    }
    SoakSummary all;
    // With no job started there is nothing to add up, and an empty summary would pass as clean.
    bool failed = int(started.size()) == 0;
    for (const Job& job : started) {
        std::string text;
        char buffer[4096];
        // Reading ends when the last write end closes, which is why the parent closes its own copy
        // before the next fork. The pipe is drained before the wait: a child with more text than
        // the pipe holds would block in its write and never exit.
        for (ssize_t n; (n = ::read(job.fd, buffer, sizeof buffer)) > 0;)
            text.append(buffer, std::size_t(n));
        ::close(job.fd);
        int status = 0;
        ::waitpid(job.pid, &status, 0);
        SoakSummary s;
        // The exit status counts as well as the text: a job that sent a full summary and then
        // failed in its exit handlers is dropped, its counts included.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !decodeSummary(text, s)) {
            log << "a soak job ended without its summary (status " << status << ")" << std::endl;
            failed = true;
            continue;
        }
        all.shots += s.shots;
        all.frames += s.frames;
        for (std::size_t i = 0; i < all.counts.size(); ++i)
            all.counts[i] += s.counts[i];
        // Runs are joined job by job, so they are not in order of run number.
        for (RunReport& r : s.runs)
            all.runs.push_back(std::move(r));
    }
    // A lost job is counted as a run that did not end by itself, so the soak is not clean.
    if (failed) {
        // One entry stands for all lost jobs, however many there were.
        RunReport lost;
        lost.end = "died";
        all.runs.push_back(lost);
    }
    return all;
}

void printSummary(const SoakSummary& s, std::ostream& out) {
    std::map<std::string, int> ends;
    std::map<int, long long> shotsByLevel;
    for (const RunReport& r : s.runs) {
        ++ends[r.end];
        // The lookup also creates an entry for a level without a shot, so the size of this map is
        // the number of levels played.
        shotsByLevel[r.level] += r.shots;
    }
    // Minutes assume 30 frames a second and are rounded down: 18000 frames are 10, 17999 are 9.
    out << "soak: " << s.runs.size() << " runs, " << s.shots << " shots, " << s.frames << " frames ("
        << s.frames / 30 / 60 << " min of play) over " << shotsByLevel.size() << " levels\n";
    out << "runs ended:";
    for (const auto& [end, n] : ends)
        out << " " << end << " " << n;
    out << "\nviolations:";
    for (int i = 0; i < kInvariantCount; ++i)
        out << " " << invariantName(Invariant(i)) << " " << s.counts[std::size_t(i)] << ",";
    out << "\n" << (s.clean() ? "clean" : "NOT CLEAN") << "\n";
}

} // namespace bg::soak
