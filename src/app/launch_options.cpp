/*
 * Turns the command line into a LaunchOptions, or into one message saying what is wrong with it.
 * ParseLaunchOptions reads the arguments from left to right and checks each value as it takes it,
 * stopping at the first problem. Rules that involve several options wait until the loop is over,
 * so the order on the command line does not matter to them. An input script to replay comes last:
 * it fills in start options the command line left out, and its window size must agree with the
 * final one.
 */
#include "app/launch_options.h"

#include "platform/core/clock.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <string_view>

namespace sp {

// Written by hand, apart from the parser: a new option or a changed default or range in
// ParseLaunchOptions needs its line here too. The "unknown option" message sends the user to this
// text.
const char* LaunchOptionsHelp() {
  return "Usage: sprayshop [options]\n"
         "  --headless            run without a window or sound device\n"
         "  --data-dir DIR        where progress and paintings are kept\n"
         "  --config FILE         deployment settings (default: config/deployment.json beside the binary)\n"
         "  --assets DIR          the assets folder (default: assets/ beside the binary)\n"
         "  --frames N            quit after N frames with exit code 0\n"
         "  --fixed-step SECONDS  every frame lasts exactly this long (deterministic runs; headless: 1/60 unless given)\n"
         "  --now DATETIME        the game's UTC clock starts here, e.g. 2026-12-23T10:00:00Z (with --fixed-step it advances by the step)\n"
         "  --seed N              the run's random seed (default: from the clock), to repeat a run's draws\n"
         "  --lang en|zh          the simulated device language (default: the system's)\n"
         "  --catalogue-url URL   the catalogue server's base address this run (http://, https:// or file://, ending in app/)\n"
         "  --scene NAME          open a content scene directly\n"
         "  --screenshot FILE     write the last frame as PNG on exit\n"
         "  --screenshot-at FRAME:FILE  write that frame's picture as PNG (repeatable; frames count from 0)\n"
         "  --ui-map-at FRAME:FILE      write what a tap could reach and every visible text at that frame as JSON (repeatable)\n"
         "  --replay FILE         feed the input script FILE as the player's input\n"
         "  --record FILE         write the player's input to FILE as an input script\n"
         "  --window WxH          window size in pixels (default 540x960)\n"
         "  --safe-area X,Y,W,H   simulate a notch: the safe area in pixels\n"
         "  --landscape           simulate a landscape screen\n"
         "  --ads-latency S       seconds a house ad takes to load (default 1)\n"
         "  --ads-fill RATE       share of ad loads that get an ad, 0 to 1 (default 1)\n"
         "  --consent-region eea|other  the simulated region for ads consent (default other)\n"
         "  --update-available    the store offers a newer version\n"
         "  --autoplay            play a whole visit by itself through taps and strokes (first run: consent region eea)\n"
         "  --screenshot-dir DIR  with --autoplay: one picture per stage in DIR\n"
         "  --loops N             with --autoplay: play the visit N times in this process (default 1)\n"
         "  --stats FILE          at exit: start-up time, frame times, scene switches and peak memory as JSON\n"
         "  --draw-all            headless: draw every frame (otherwise only frames whose pictures are written)\n"
         "  --list-components     print every component a scene file may name, with its fields and operations, as JSON\n"
         "  --help                this text\n";
}

namespace {
// Succeeds only when the whole text is a number that fits T: "12x", "", " 12" and "+12" all fail.
// With "12x" the 12 has already been stored in out, so a caller must not use out after false.
template <class T> bool ToNumber(std::string_view s, T& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// strtod also reads "nan", "inf" and "infinity": a step or a latency must be a real number of seconds.
bool ToFinite(const std::string& s, double& out) {
  // The end pointer catches both failures: still at the start means nothing was read, and anything
  // but the terminator there means text was left over, as in "2s". A number too large for a
  // double, such as 1e999, comes back infinite and is refused by isfinite.
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end != s.c_str() && !*end && std::isfinite(out);
}

// The options a recording carries, so its replay starts where the run did.
bool IsStartOption(std::string_view name) { return name == "--now" || name == "--seed" || name == "--lang" || name == "--consent-region"; }

// Shared by the command line and the script's options, so both accept the same values. The last
// branch takes every other name for --consent-region, so callers check IsStartOption first. Each
// success returns from inside its branch; reaching the end means why has been set.
bool ParseStartOption(std::string_view name, const std::string& v, LaunchOptions& o, std::string& why) {
  if (name == "--now") {
    // The assignment itself is the test: an empty result means the text could not be read as a
    // date and time.
    if ((o.now = Clock::ParseIso8601(v))) return true;
    why = "--now needs a UTC date and time in the form YYYY-MM-DDTHH:MM:SSZ, e.g. 2026-12-23T10:00:00Z";
  } else if (name == "--seed") {
    std::uint64_t seed = 0;
    // The comma stores the seed and then yields true as the return value.
    if (ToNumber(v, seed)) return o.seed = seed, true;
    why = "--seed needs a whole number from 0 to 18446744073709551615";
  } else if (name == "--lang") {
    if (v == "en" || v == "zh") return o.lang = v, true;
    why = "--lang takes en or zh";
  } else {
    if (v == "eea" || v == "other") return o.consentRegion = v, true;
    why = "--consent-region takes eea or other";
  }
  return false;
}

// What the command line leaves out comes from the script's "# options" line; what it gives wins.
bool ApplyScriptOptions(const InputScript& s, const std::string& file, bool regionGiven, LaunchOptions& o, std::string& why) {
  // Script values gather in a separate object, so a bad one further along leaves o untouched, and
  // nothing given on the command line is overwritten before the merge below. A bad value is
  // refused even when the command line gives that option itself.
  LaunchOptions recorded;
  recorded.consentRegion = o.consentRegion;  // kept when the script names no region
  // The list is flat, name then value, hence the step of two. A name at the end without a value
  // gets an empty one, which makes a lone --seed fail with its usual message.
  for (size_t i = 0; i < s.options.size(); i += 2) {
    const std::string& name = s.options[i];
    const std::string value = i + 1 < s.options.size() ? s.options[i + 1] : "";
    std::string problem;
    if (!IsStartOption(name)) problem = fmt::format("a script's options are --now, --seed, --lang and --consent-region; got \"{}\"", name);
    else if (!ParseStartOption(name, value, recorded, problem)) problem += fmt::format("; got \"{}\"", value);
    if (!problem.empty()) {
      why = fmt::format("{}:{}: {}", file, s.optionsLine, problem);
      return false;
    }
  }
  // These three can show that they were not given, by being empty. The region always holds a
  // value, so only regionGiven can tell a choice from a default; without it, a script's "other"
  // could not replace the "eea" that --autoplay fills in.
  if (!o.now) o.now = recorded.now;
  if (!o.seed) o.seed = recorded.seed;
  if (o.lang.empty()) o.lang = recorded.lang;
  if (!regionGiven) o.consentRegion = recorded.consentRegion;
  return true;
}

// Splits at the first colon, so the file name may contain more of them: "60:a:b.png" is frame 60
// and file "a:b.png". Both "60:" and ":a.png" are refused.
bool ToFrameFile(std::string_view s, FrameFile& out) {
  const size_t colon = s.find(':');
  if (colon == std::string_view::npos || colon + 1 >= s.size()) return false;
  int frame = -1;
  if (!ToNumber(s.substr(0, colon), frame) || frame < 0) return false;
  out.frame = frame;
  out.file = std::string(s.substr(colon + 1));
  return true;
}

// A recording must not fail after the run has started: catch a missing folder now.
bool WritablePath(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path p(path);
  // A bare name such as "run.txt" has no parent path and means the current folder; an empty path
  // would not pass the directory test.
  const fs::path parent = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  // A path ending in a slash has an empty filename and is refused. The error_code overloads return
  // false for a missing path instead of throwing.
  return !p.filename().empty() && fs::is_directory(parent, ec) && !fs::is_directory(p, ec);
}

// An output file is written at the end of a run; a directory (or a link to one) in its place is
// refused now rather than found then.
bool IsDirectory(const std::string& path) {
  // A path that does not exist yet is no directory, so a new output file passes.
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}
}  // namespace

// Returns nullopt at the first problem, with the message in *error unless error is null. Values
// that need another option or the script are settled after the loop.
std::optional<LaunchOptions> ParseLaunchOptions(int argc, const char* const* argv, std::string* error) {
  LaunchOptions o;
  o.drawAll = false;  // a command line's pictures are the ones it asks for
  bool regionGiven = false;
  auto fail = [&](std::string what) -> std::optional<LaunchOptions> {
    if (error) *error = std::move(what);
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // Moves i on to the value, so the loop does not read it again as an option. The next argument
    // is taken whatever it looks like: "--scene --headless" asks for a scene called "--headless".
    // At the end of the line it returns false and leaves out alone.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") o.headless = true;
    else if (a == "--draw-all") o.drawAll = true;
    else if (a == "--landscape") o.landscape = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--list-components") o.listComponents = true;
    else if (a == "--update-available") o.updateAvailable = true;
    else if (a == "--autoplay") o.autoplay = true;
    else if (a == "--screenshot-dir") {
      if (!value(o.screenshotDir) || o.screenshotDir.empty()) return fail("--screenshot-dir needs a directory");
    } else if (a == "--loops") {
      if (!value(v) || !ToNumber(v, o.loops) || o.loops < 1) return fail("--loops needs a number of loops (1 or more)");
    } else if (a == "--stats") {
      if (!value(o.statsFile) || !WritablePath(o.statsFile))
        return fail(fmt::format("--stats needs a file to write in an existing folder; got \"{}\"", o.statsFile));
    } else if (IsStartOption(a)) {
      // Remembered separately because an explicit "other" looks the same as the default
      // afterwards.
      if (a == "--consent-region") regionGiven = true;
      // The result is not needed: with no argument left, v stays empty and ParseStartOption judges
      // it like any other text.
      value(v);
      if (std::string why; !ParseStartOption(a, v, o, why)) return fail(why);
    } else if (a == "--ads-latency" || a == "--ads-fill") {
      const bool fill = a == "--ads-fill";
      double& out = fill ? o.adsFill : o.adsLatency;
      if (!value(v)) return fail(fill ? "--ads-fill needs a rate from 0 to 1" : "--ads-latency needs seconds");
      // Both limits are inclusive and depend on the option: 1.5 is refused as a fill rate but
      // accepted as a latency.
      if (!ToFinite(v, out) || out < 0 || (fill && out > 1) || (!fill && out > 600))
        return fail(fill ? "--ads-fill needs a rate from 0 to 1, e.g. 0.5" : "--ads-latency needs seconds from 0 to 600, e.g. 2");
    }
    else if (a == "--data-dir") { if (!value(o.dataDir)) return fail("--data-dir needs a directory"); }
    else if (a == "--config") { if (!value(o.configFile)) return fail("--config needs a file"); }
    else if (a == "--assets") { if (!value(o.assetsDir)) return fail("--assets needs a directory"); }
    else if (a == "--catalogue-url") {
      if (!value(o.catalogueUrl) ||
          !(o.catalogueUrl.starts_with("http://") || o.catalogueUrl.starts_with("https://") || o.catalogueUrl.starts_with("file://")))
        return fail("--catalogue-url needs an address starting with http://, https:// or file://, e.g. http://127.0.0.1:8642/app/");
    } else if (a == "--scene") { if (!value(o.scene)) return fail("--scene needs a scene name"); }
    else if (a == "--screenshot") {
      if (!value(o.screenshot)) return fail("--screenshot needs a file");
      if (IsDirectory(o.screenshot)) return fail(fmt::format("--screenshot needs a file; \"{}\" is a directory", o.screenshot));
    }
    else if (a == "--screenshot-at" || a == "--ui-map-at") {
      FrameFile at;
      // v is still empty when the value is missing, so the message then shows "" as what it got.
      if (!value(v) || !ToFrameFile(v, at))
        return fail(fmt::format("{} needs FRAME:FILE with a frame number of 0 or more, e.g. 60:{}; got \"{}\"", a, a == "--ui-map-at" ? "map.json" : "shot.png", v));
      if (IsDirectory(at.file)) return fail(fmt::format("{} needs a file; \"{}\" is a directory", a, at.file));
      (a == "--ui-map-at" ? o.uiMapsAt : o.screenshotsAt).push_back(std::move(at));
    } else if (a == "--replay") {
      if (!value(o.replay)) return fail("--replay needs an input script file");
    } else if (a == "--record") {
      if (!value(o.record) || !WritablePath(o.record))
        return fail(fmt::format("--record needs a file to write in an existing folder; got \"{}\"", o.record));
    }
    else if (a == "--frames") {
      // GameRuntime::Run treats a negative count as no limit, so one cannot be asked for here.
      // With 0 the run ends before its first frame.
      if (!value(v) || !ToNumber(v, o.frames) || o.frames < 0) return fail("--frames needs a number of frames (0 or more)");
    } else if (a == "--fixed-step") {
      if (!value(v)) return fail("--fixed-step needs seconds");
      // Zero must be refused: GameRuntime takes a step of 0 or less to mean that no fixed step was
      // given.
      if (!ToFinite(v, o.fixedStep) || o.fixedStep <= 0 || o.fixedStep > 1) return fail("--fixed-step needs seconds between 0 and 1, e.g. 0.02");
    } else if (a == "--window") {
      if (!value(v)) return fail("--window needs WxH");
      const size_t x = v.find('x');
      // For "540x960" the x is at index 3, giving 540 before it and 960 after it. ToNumber must
      // use up each part, so "540x960x2" fails. The npos test has to come first, as the substr
      // calls rely on a real position.
      if (x == std::string::npos || !ToNumber(std::string_view(v).substr(0, x), o.windowWidth) ||
          !ToNumber(std::string_view(v).substr(x + 1), o.windowHeight) || o.windowWidth < 64 || o.windowHeight < 64 ||
          o.windowWidth > 8192 || o.windowHeight > 8192)
        return fail("--window needs WxH, e.g. 540x960");
    } else if (a == "--safe-area") {
      if (!value(v)) return fail("--safe-area needs X,Y,W,H");
      // All four numbers must be read, and the area must have a size; only x and y may be 0. In a
      // 540x960 window, 0,40,540,880 leaves 40 pixels free at both ends of the height, since 40 +
      // 880 = 920.
      if (std::sscanf(v.c_str(), "%d,%d,%d,%d", &o.safeArea[0], &o.safeArea[1], &o.safeArea[2], &o.safeArea[3]) != 4 ||
          o.safeArea[2] <= 0 || o.safeArea[3] <= 0)
        return fail("--safe-area needs X,Y,W,H in pixels, e.g. 0,40,540,880");
      o.hasSafeArea = true;
    } else {
      return fail(fmt::format("unknown option {} (see --help)", a));
    }
  }
  // Checked after the loop so that "--loops 3 --autoplay" works in either order. An explicit
  // "--loops 1" equals the default and passes without --autoplay.
  if ((!o.screenshotDir.empty() || o.loops != 1) && !o.autoplay) return fail("--screenshot-dir and --loops go with --autoplay");
  // The demo shows the whole first run, consent dialog included, unless told otherwise.
  if (o.autoplay && !regionGiven) o.consentRegion = "eea";
  if (!o.replay.empty()) {
    std::string why;
    // Loaded while parsing, so an unreadable script stops the launch before any engine or window
    // exists. GameRuntime::Start later plays this loaded copy.
    o.replayScript = InputScript::Load(o.replay, &why);
    if (!o.replayScript) return fail(why);
    const InputScript& s = *o.replayScript;
    if (!ApplyScriptOptions(s, o.replay, regionGiven, o, why)) return fail(why);
    // Compared only when the script states a width above 0. A script from a 720x1280 window is
    // refused in the default 540x960 one, and the message names the --window value that would fit.
    if (s.windowWidth > 0 && (s.windowWidth != o.windowWidth || s.windowHeight != o.windowHeight))
      return fail(fmt::format("{}:1: the script was recorded in a {}x{} window; expected --window {}x{} to replay it (the window is {}x{})", o.replay,
                              s.windowWidth, s.windowHeight, s.windowWidth, s.windowHeight, o.windowWidth, o.windowHeight));
  }
  return o;
}

}  // namespace sp
