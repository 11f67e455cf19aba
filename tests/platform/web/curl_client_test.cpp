// Web requests against a real server on 127.0.0.1: what arrives, what fails and how, and that a
// failed or cancelled file download leaves nothing under its final name.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include <fmt/format.h>

#include "common/loopback_server.h"
#include "common/quiet_log_test.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/quit_signal.h"
#include "platform/core/time.h"
#include "platform/render/png_encoder.h"
#include "platform/render/texture.h"
#include "platform/storage/files.h"
#include "platform/web/curl_client.h"
#include "platform/web/curl_library.h"
#include "platform/web/web_request.h"
#include "platform/web/web_worker.h"
#include "common/temp_dir.h"
#include "common/png_claiming.h"

namespace sp {
namespace {

using test::LoopbackServer;
using test::Misbehave;
using test::Route;

// Tests rely on the encoded bytes being the same at each call: one result is served and another is
// compared with the saved file. The buffer holds 4 x 3 pixels of 4 bytes, 48 bytes in all, each
// set to 200.
std::string SmallPng() {
  std::vector<uint8_t> rgba(4 * 3 * 4, 200);
  auto png = PngEncoder::Encode(rgba.data(), 4, 3, true);
  return std::string(png.begin(), png.end());
}


// Gives each test an engine whose one added system is the curl client, a server and a temporary
// folder. Fixed-step time is on at the start, so a request normally ends within the first Step
// after it is made; tests that need a transfer to outlive a frame switch it off.
class WebRequestTest : public test::QuietLogTest {
 protected:
  void SetUp() override {
    QuietLogTest::SetUp();
    engine = std::make_unique<Engine>();
    Time::setDeterministic(true);
    engine->AddSystem(std::make_unique<CurlClient>());
    client = engine->GetSystem<CurlClient>();
    ASSERT_TRUE(server.ok());
  }
  // The engine goes while the server, a member, still exists, so the client's connections close
  // first. Deterministic time is a process-wide switch and has to be put back for the tests that
  // follow.
  void TearDown() override {
    engine.reset();
    Time::setDeterministic(false);
    QuietLogTest::TearDown();
  }
  // Frames until the request is done; deterministic runs finish it at the first one.
  int FramesUntilDone(const WebRequest& r, int maxFrames = 10) {
    // Counts from 1, so a result of 1 means the first Step finished the request; -1 means it was
    // still running after maxFrames steps.
    for (int i = 1; i <= maxFrames; ++i) {
      engine->Step(1.0f / 60);
      if (r.isDone()) return i;
    }
    return -1;
  }
  std::string Url(const std::string& path) const { return server.base() + path; }

  LoopbackServer server;
  std::unique_ptr<Engine> engine;
  // Owned by the engine and only borrowed here: a test that resets the engine must not use it
  // afterwards.
  CurlClient* client{nullptr};
  test::TempDir dir;
};

TEST_F(WebRequestTest, EachKindDeliversItsBodyAtTheNextFrame) {
  server.SetFile("/a.txt", "hello catalogue");
  server.SetFile("/i.png", SmallPng());
  server.SetFile("/v.bin", std::string(300000, 'v'));
  auto text = WebRequest::Get(Url("/a.txt"));
  auto tex = WebRequest::GetTexture(Url("/i.png"));
  auto file = WebRequest::GetFile(Url("/v.bin"), dir / "v.bin");
  EXPECT_FALSE(text->isDone());
  // Only the text request is polled. The other two were made before the same Step, and in
  // fixed-step time that Step finishes all three, which the checks below depend on.
  EXPECT_EQ(FramesUntilDone(*text), 1);
  ASSERT_TRUE(text->succeeded() && tex->succeeded() && file->succeeded()) << text->error() << tex->error() << file->error();
  EXPECT_EQ(text->text(), "hello catalogue");
  EXPECT_EQ(text->responseCode(), 200);
  ASSERT_TRUE(tex->texture());
  EXPECT_EQ(tex->texture()->width(), 4);
  EXPECT_EQ(tex->texture()->height(), 3);
  EXPECT_EQ(Files::ReadBytes(dir / "v.bin")->size(), 300000u);
  EXPECT_FALSE(Files::Exists(dir / "v.bin.download"));
  EXPECT_EQ(client->activeCount(), 0);
}

TEST_F(WebRequestTest, FileAddressesAndRedirectsWithinTheLimitWork) {
  Files::WriteText(dir / "local.json", "{\"x\":1}");
  auto local = WebRequest::Get("file://" + (dir / "local.json"));
  server.SetFile("/end", "arrived");
  server.Set("/r5", Route{.redirectTo = "/r4"});
  // Each address points to the next lower one and /r1 to /end, so /r5 takes five redirects to
  // arrive: r5, r4, r3, r2, r1, end.
  for (int i = 4; i >= 1; --i) server.Set("/r" + std::to_string(i), Route{.redirectTo = i == 1 ? "/end" : "/r" + std::to_string(i - 1)});
  auto redirected = WebRequest::Get(Url("/r5"));
  FramesUntilDone(*redirected);
  EXPECT_TRUE(local->succeeded()) << local->error();
  EXPECT_EQ(local->text(), "{\"x\":1}");
  EXPECT_TRUE(redirected->succeeded()) << redirected->error();
  EXPECT_EQ(redirected->text(), "arrived");
}

TEST_F(WebRequestTest, ALongFrameBeforeTheTransferIsDrivenIsNotASilentServer) {
  server.SetFile("/v.bin", std::string(50000, 'v'));
  WebLimits limits;
  // Half the pause below. A stall clock started when the request was made would already have run
  // out, 0.6 s against 0.3 s, before the first Step.
  limits.stallSeconds = 0.3;
  auto file = WebRequest::GetFile(Url("/v.bin"), dir / "v.bin", limits);
  // A first frame compiling shaders: wall time passes before the transfer is first driven. The
  // time itself is what is tested, so this pause is no wait for anything.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  ASSERT_EQ(FramesUntilDone(*file), 1);
  EXPECT_TRUE(file->succeeded()) << file->error();
  EXPECT_EQ(Files::ReadBytes(dir / "v.bin")->size(), 50000u);
}

TEST_F(WebRequestTest, ATextureIsSavedAsItCameOnceItDecodes) {
  server.SetFile("/i.png", SmallPng());
  auto r = WebRequest::GetTexture(Url("/i.png"), {}, dir / "i.png");
  ASSERT_EQ(FramesUntilDone(*r), 1);
  ASSERT_TRUE(r->succeeded()) << r->error();
  EXPECT_EQ(*Files::ReadText(dir / "i.png"), SmallPng());
  EXPECT_EQ(r->texture()->width(), 4);
}

TEST_F(WebRequestTest, OutsideFixedStepTexturesAreFinishedOneAFrameInTheOrderTheyArrived) {
  // With fixed-step time on, the first Step would finish all four requests at once and there would
  // be no order to see.
  Time::setDeterministic(false);
  constexpr int kCount = 4;
  std::vector<std::unique_ptr<WebRequest>> requests;
  // All asked for at once, so all bodies land in the same frame.
  for (int i = 0; i < kCount; ++i) {
    std::vector<uint8_t> rgba(size_t(64 * 64 * 4), uint8_t(40 * i));
    const auto png = PngEncoder::Encode(rgba.data(), 64, 64, true);
    const std::string path = dir / ("i" + std::to_string(i) + ".png");
    Files::WriteBytes(path, png);
    requests.push_back(WebRequest::GetTexture(WebRequest::FileAddress(path)));
  }
  std::vector<int> doneAt(kCount, -1);
  for (int frame = 1; frame < 500 && std::count(doneAt.begin(), doneAt.end(), -1) > 0; ++frame) {
    // Every body that arrived is decoded before the next frame, so a frame could finish them all.
    client->worker().WaitIdle();
    engine->Step(1.0f / 60);
    int finishedNow = 0;
    for (int i = 0; i < kCount; ++i)
      if (doneAt[size_t(i)] < 0 && requests[size_t(i)]->isDone()) doneAt[size_t(i)] = frame, ++finishedNow;
    EXPECT_LE(finishedNow, 1) << "frame " << frame;
  }
  for (int i = 0; i < kCount; ++i) {
    ASSERT_TRUE(requests[size_t(i)]->succeeded()) << requests[size_t(i)]->error();
    // Image 2 was filled with 80 and must read back as 80 / 255, about 0.314. The tolerance of
    // 0.002 is less than one step of 1 / 255, about 0.0039, so a neighbouring value fails.
    EXPECT_NEAR(requests[size_t(i)]->texture()->GetPixel(3, 3).r, 40.0f * float(i) / 255, 0.002) << i;
    if (i > 0) {
      EXPECT_GT(doneAt[size_t(i)], doneAt[size_t(i - 1)]);
    }
  }
  EXPECT_EQ(client->activeCount(), 0);
}

TEST_F(WebRequestTest, ALocalPathOfAnyNameReadsThroughItsFileAddress) {
  const std::filesystem::path cwd = std::filesystem::current_path();
  // The relative names in the loop resolve against the process's working folder, so it is moved to
  // the temporary folder and put back at the end.
  std::filesystem::current_path(dir.path());
  // In an address a # begins a fragment, a ? a query and a % an escape, so FileAddress has to
  // encode them for the right file to be opened.
  for (const std::string name : {"plain.png", "with space.png", "hash#and?query.png", "per%cent.png", "中文.png"}) {
    Files::WriteText(dir / name, SmallPng());
    for (const std::string& path : {dir / name, name}) {  // absolute, and relative to the working folder
      auto r = WebRequest::GetTexture(WebRequest::FileAddress(path));
      ASSERT_EQ(FramesUntilDone(*r), 1);
      EXPECT_TRUE(r->succeeded()) << path << ": " << r->error();
    }
  }
  std::filesystem::current_path(cwd);
}

// One way for a request to go wrong: what the server does at /x, which kind of request asks for
// it, and the words its error must hold.
struct FailCase {
  const char* name;
  Route route;
  WebRequestKind kind;
  const char* why;  // part of the logged reason
};
// gtest finds this overload by argument-dependent lookup and prints the case's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class WebRequestFailure : public WebRequestTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(WebRequestFailure, FailsWithOneLogLineAndLeavesNoFile) {
  const FailCase& c = GetParam();
  server.Set("/x", c.route);
  server.Set("/loop", Route{.redirectTo = "/loop"});
  // A file already stands at the target, so the test can tell a failure that leaves it alone from
  // one that deletes it or writes over it.
  Files::WriteText(dir / "target", "the old file");
  WebLimits limits;
  limits.stallSeconds = 0.3;
  std::unique_ptr<WebRequest> r;
  if (c.kind == WebRequestKind::Text) r = WebRequest::Get(Url("/x"), limits);
  else if (c.kind == WebRequestKind::Texture) r = WebRequest::GetTexture(Url("/x"), limits, dir / "target");
  else r = WebRequest::GetFile(Url("/x"), dir / "target", limits);
  ASSERT_EQ(FramesUntilDone(*r), 1);
  EXPECT_FALSE(r->succeeded());
  EXPECT_NE(r->error().find(c.why), std::string::npos) << r->error();
  int failures = 0;
  for (auto& line : Log::Lines()) failures += line.text.find("Web request failed") != std::string::npos;
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(*Files::ReadText(dir / "target"), "the old file");
  EXPECT_FALSE(Files::Exists(dir / "target.download"));
  EXPECT_FALSE(r->texture());
  EXPECT_EQ(client->activeCount(), 0);
}

// The cap cases are one byte over their limit. A chunked body carries no total length in advance,
// so there the excess can only be noticed while the bytes arrive. A 404 or 500 counts as a failure
// although the server answered.
INSTANTIATE_TEST_SUITE_P(
    Cases, WebRequestFailure,
    ::testing::Values(
        FailCase{"NotFound", Route{.body = "gone", .status = 404}, WebRequestKind::Text, "HTTP 404"},
        FailCase{"ServerError", Route{.body = "oops", .status = 500}, WebRequestKind::File, "HTTP 500"},
        FailCase{"TextOverCapAnnounced", Route{.generatedSize = WebRequest::kTextCap + 1}, WebRequestKind::Text, "cap"},
        FailCase{"TextOverCapChunked", Route{.how = Misbehave::Chunked, .generatedSize = WebRequest::kTextCap + 1}, WebRequestKind::Text, "cap"},
        FailCase{"IconOverCap", Route{.how = Misbehave::Chunked, .generatedSize = WebRequest::kTextureCap + 1}, WebRequestKind::Texture, "cap"},
        FailCase{"VideoOverCap", Route{.how = Misbehave::Chunked, .generatedSize = WebRequest::kFileCap + 1}, WebRequestKind::File, "cap"},
        FailCase{"Stalled", Route{.how = Misbehave::Stall, .generatedSize = 1000}, WebRequestKind::File, "stall"},
        FailCase{"ClosedMidBody", Route{.how = Misbehave::CloseMidBody, .generatedSize = 200000}, WebRequestKind::File, "Transferred a partial file"},
        FailCase{"NotAnImage", Route{.body = "<html>hello</html>"}, WebRequestKind::Texture, "not a PNG or JPEG"},
        FailCase{"RedirectToFile", Route{.redirectTo = "file:///etc/passwd"}, WebRequestKind::Text, "protocol"},
        FailCase{"RedirectLoop", Route{.redirectTo = "/loop"}, WebRequestKind::Text, "redirects"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebRequestTest, AServerThatNeverAnswersFailsAtTheDeadline) {
  server.Set("/silent", Route{.how = Misbehave::Silent});
  WebLimits limits;
  limits.deadlineSeconds = 1;
  // Put far out of reach, so that the stall limit cannot end the silent request before the
  // one-second deadline does.
  limits.stallSeconds = 100;
  const auto start = std::chrono::steady_clock::now();
  auto r = WebRequest::Get(Url("/silent"), limits);
  ASSERT_EQ(FramesUntilDone(*r), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_FALSE(r->succeeded());
  EXPECT_NE(r->error().find("1 s deadline"), std::string::npos) << r->error();
}

TEST_F(WebRequestTest, ATrickleUnderTheLowestSpeedFails) {
  // Bytes keep coming, so no stall ends it; the average speed does.
  server.Set("/trickle", Route{.how = Misbehave::Trickle, .generatedSize = 100000});
  WebLimits limits;
  limits.stallSeconds = 100;
  limits.slowSeconds = 1;
  auto r = WebRequest::GetFile(Url("/trickle"), dir / "v.mp4", limits);
  ASSERT_EQ(FramesUntilDone(*r), 1);
  EXPECT_FALSE(r->succeeded());
  EXPECT_NE(r->error().find("slower than 16384 bytes a second for 1 s"), std::string::npos) << r->error();
  EXPECT_FALSE(Files::Exists(dir / "v.mp4"));
}

TEST_F(WebRequestTest, AQuitSignalEndsTheFixedStepWaitAtOnce) {
  server.Set("/silent", Route{.how = Misbehave::Silent});
  // Must come before raise: without a handler SIGTERM ends the test process.
  QuitSignal::Install();
  std::raise(SIGTERM);
  const auto start = std::chrono::steady_clock::now();
  auto r = WebRequest::Get(Url("/silent"));
  engine->Step(1.0f / 60);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  // The Step came back without an outcome: the signal ends the wait, not the request, which is
  // cancelled when r goes out of scope.
  EXPECT_FALSE(r->isDone());
  // Otherwise the signal would still count as pending for later tests in this process.
  QuitSignal::Clear();
}

struct SizeCase {
  const char* name;
  std::uint32_t width, height;
  // Passed on as maxImageSide. The case with 0 still expects a refusal at 9000 pixels, so 0 does
  // not lift the limit.
  int maxSide;
  bool accepted;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class WebRequestImageSize : public WebRequestTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(WebRequestImageSize, AHeaderOverTheLimitIsRefusedBeforeDecodingAndNotSaved) {
  const SizeCase& c = GetParam();
  // Refused cases get a file that claims the size in its header; the accepted one gets a real 4 x
  // 3 image, because it has to decode.
  server.SetFile("/i.png", c.accepted ? SmallPng() : test::PngClaimingText(c.width, c.height));
  WebLimits limits;
  limits.maxImageSide = c.maxSide;
  auto r = WebRequest::GetTexture(Url("/i.png"), limits, dir / "i.png");
  ASSERT_EQ(FramesUntilDone(*r), 1);
  EXPECT_EQ(r->succeeded(), c.accepted) << r->error();
  EXPECT_EQ(Files::Exists(dir / "i.png"), c.accepted);
  if (!c.accepted) {
    EXPECT_NE(r->error().find(fmt::format("claims {} x {} pixels", c.width, c.height)), std::string::npos) << r->error();
    EXPECT_TRUE(test::Logged({Url("/i.png"), "claims"}));
  }
}

// TooWide shows that the side counts and not the area: 8192 x 8 is 65536 pixels, far fewer than
// 1024 x 1024, yet 8192 is over 1024.
INSTANTIATE_TEST_SUITE_P(Cases, WebRequestImageSize,
                         ::testing::Values(SizeCase{"Small", 4, 3, 1024, true}, SizeCase{"HugeSquare", 16000, 16000, 1024, false},
                                           SizeCase{"TooWide", 8192, 8, 1024, false}, SizeCase{"TallOverDefault", 4, 9000, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The true argument makes this server speak TLS with its own certificate, which the client has not
// been told to trust.
TEST_F(WebRequestTest, ASelfSignedCertificateIsRefused) {
  LoopbackServer tls(true);
  ASSERT_TRUE(tls.ok());
  tls.SetFile("/a.txt", "secret");
  auto r = WebRequest::Get(tls.base() + "/a.txt");
  ASSERT_EQ(FramesUntilDone(*r), 1);
  EXPECT_FALSE(r->succeeded());
  EXPECT_NE(r->error().find("certificate"), std::string::npos) << r->error();
  EXPECT_TRUE(r->text().empty());
}

TEST_F(WebRequestTest, ARequestStartedOnHttpsFollowsRedirectsOnlyToHttps) {
  LoopbackServer tls(true);
  ASSERT_TRUE(tls.ok());
  Files::WriteText(dir / "server.pem", tls.certificatePem());
  // Makes the client accept this server's certificate. Without it both requests would fail on the
  // certificate and the redirect rule would not be reached.
  client->TrustOnly(dir / "server.pem");
  server.SetFile("/plain.txt", "in the clear");
  tls.SetFile("/secure.txt", "still encrypted");
  tls.Set("/to-http", Route{.redirectTo = Url("/plain.txt")});
  tls.Set("/to-https", Route{.redirectTo = tls.base() + "/secure.txt"});
  auto down = WebRequest::Get(tls.base() + "/to-http");
  auto across = WebRequest::Get(tls.base() + "/to-https");
  ASSERT_EQ(FramesUntilDone(*down), 1);
  EXPECT_TRUE(across->succeeded()) << across->error();
  EXPECT_EQ(across->text(), "still encrypted");
  EXPECT_FALSE(down->succeeded());
  EXPECT_TRUE(down->text().empty());
  EXPECT_NE(down->error().find("protocol"), std::string::npos) << down->error();
  // The redirect target was not even asked for: the client stops before sending the plain request
  // rather than dropping the answer.
  EXPECT_EQ(server.Count("/plain.txt"), 0);
  EXPECT_TRUE(test::Logged({"Web request failed", tls.base() + "/to-http"}));
  engine.reset();  // its kept connections close before the server goes
}

TEST_F(WebRequestTest, ARefusedConnectionFails) {
  // Counts on nothing listening at port 1 of the local machine.
  auto r = WebRequest::Get("http://127.0.0.1:1/none");
  ASSERT_EQ(FramesUntilDone(*r), 1);
  EXPECT_FALSE(r->succeeded());
}

TEST_F(WebRequestTest, DestroyingARequestCancelsItAndRemovesItsTemporaryFile) {
  Time::setDeterministic(false);  // so the transfer is still running when it is dropped
  server.Set("/slow", Route{.how = Misbehave::Stall, .generatedSize = 1000});
  auto r = WebRequest::GetFile(Url("/slow"), dir / "slow.mp4");
  engine->Step(1.0f / 60);
  EXPECT_TRUE(Files::Exists(dir / "slow.mp4.download"));
  EXPECT_EQ(client->activeCount(), 1);
  // No Step follows, so the cancelling and the removal of the temporary file must happen while the
  // request is destroyed.
  r.reset();
  EXPECT_EQ(client->activeCount(), 0);
  EXPECT_FALSE(Files::Exists(dir / "slow.mp4.download"));
  EXPECT_FALSE(Files::Exists(dir / "slow.mp4"));
}

TEST_F(WebRequestTest, WithoutLibcurlRequestsFailWithOneLineAndTheGameGoesOn) {
  Files::WriteText(dir / "local.json", "{}");
  CurlLibrary::SetSoname("libsprayshop-absent.so.4");
  auto first = WebRequest::Get("file://" + (dir / "local.json"));
  auto second = WebRequest::GetFile("file://" + (dir / "local.json"), dir / "copy.json");
  EXPECT_EQ(FramesUntilDone(*first), 1);
  EXPECT_TRUE(second->isDone());
  // Put back before the checks, since the setting outlives this test and the last request below
  // needs the real library.
  CurlLibrary::SetSoname(CurlLibrary::DefaultSoname());
  EXPECT_EQ(first->error(), "libcurl is not available");
  EXPECT_EQ(second->error(), "libcurl is not available");
  EXPECT_FALSE(Files::Exists(dir / "copy.json.download"));
  const auto lines = Log::Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const LogLine& l) { return l.text.find("libcurl could not be loaded (libsprayshop-absent.so.4") != std::string::npos; }), 1);

  // A failed load must not stick: with the usual name set again, the next request finds libcurl
  // and succeeds.
  auto later = WebRequest::Get("file://" + (dir / "local.json"));
  EXPECT_EQ(FramesUntilDone(*later), 1);
  EXPECT_TRUE(later->succeeded()) << later->error();
}

TEST_F(WebRequestTest, WithoutAWebClientARequestFailsAtOnce) {
  engine.reset();
  // This engine has no CurlClient, and client now points at a destroyed one. With nothing to carry
  // the request out, it must be done without a Step.
  engine = std::make_unique<Engine>();
  auto r = WebRequest::Get(Url("/a.txt"));
  EXPECT_TRUE(r->isDone());
  EXPECT_FALSE(r->succeeded());
}

}  // namespace
}  // namespace sp
