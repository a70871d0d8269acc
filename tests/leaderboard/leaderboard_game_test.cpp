// The leaderboard as the game uses it: the loading screen's rows for each
// outcome of start-up, the score submitted at game over only when it beats
// entry 20, a game over without a server, and the real program talking to
// the test server.
#include "board_server.h"

#include "leaderboard/leaderboard.h"
#include "platform/child_process.h"
#include "shell/shell_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Messages = std::vector<std::string>;
const int W = 1280, H = 720;

// An address where nobody listens (test servers take 127.x.y.z with x from 1).
const std::string NoServer = "127.0.0.42";

Messages ConnectSequence() {
    return {"HELLO", "READY", num_str(DocumentedAnswer(4321.0f))};
}
Messages DownloadSequence() {
    Messages m = {"GETBOARD", " 1"};
    for (int i = 0; i < 20; ++i) m.insert(m.end(), {"NAME", "SCORE", "OK"});
    return m;
}
Messages Join(std::initializer_list<Messages> parts) {
    Messages all;
    for (const Messages& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::vector<std::string> Config(const std::string& server, const std::string& name = "Tester") {
    return {"v2.0", std::to_string(W), std::to_string(H), "32", "0", "0",
            "Stages\\Stage1.txt", "0", name, server};
}

// The screen as these lines printed from row `row` of a cleared screen in
// the default colours would show it.
std::vector<uint32_t> ScreenOf(int row, const std::vector<std::string>& lines) {
    int32_t dest = image_dest();
    int32_t img = image_new(W, H, 32);
    image_set_dest(img);
    screen_clear();
    screen_locate(row, 1);
    for (const auto& l : lines) screen_print(l);
    std::vector<uint32_t> px(image_pixels(img), image_pixels(img) + size_t(W) * H);
    image_free(img);
    image_set_dest(dest);
    return px;
}

bool Shows(int32_t image, const std::vector<uint32_t>& screen) {
    return std::memcmp(image_pixels(image), screen.data(), screen.size() * sizeof(uint32_t)) == 0;
}

// ---------------------------------------------------------------- the loading screen

class LoadingScreen : public ::testing::Test {
protected:
    ScratchDir dir;
    // Start-up and Init with line 10 naming the server; no pictures or
    // sounds, which only fail to load.
    void StartGame(const std::string& server) {
        WriteWhole(dir.path / "Brindlewake.inf", ConfigText(Config(server)));
        rtl_test_init(dir.path.string());
        error_set_handler(ThrowingHandler);
        ClearRecords();
        StartUp();
        Init();
    }
    void TearDown() override { FreeLayers(); }
};

TEST_F(LoadingScreen, RowsForEachOutcome) {
    struct Case {
        const char* what;
        bool server;
        ServerMode mode;
        std::vector<std::string> rows;  // from row 8
        int loaded;
        Messages sent;
    };
    const Case cases[] = {
        {"downloaded", true, ServerMode::Normal,
         {"Connected to server.. Downloading current leaderboard..", "Done!"}, 1,
         Join({ConnectSequence(), DownloadSequence(), {"CLOSE"}})},
        {"banned", true, ServerMode::BanAtHello, {"UserID Banned", "Done!"}, 0, {"HELLO"}},
        {"download failed", true, ServerMode::DoneInsteadOfNext,
         {"Connected to server.. Downloading current leaderboard..", "Could not download leaderboard..", "Done!"},
         0, Join({ConnectSequence(), DownloadSequence()})},
        {"no server", false, ServerMode::Normal, {"Could not connect to server..", "Done!"}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<BoardServer> server;
        if (c.server) {
            ServerOptions o;
            o.mode = c.mode;
            server = std::make_unique<BoardServer>(o);
            ASSERT_TRUE(server->listening());
        }
        StartGame(server ? server->address() : NoServer);
        std::vector<std::string> lines = {"Brindlewake 2 v2.0      ", "", "Init Complete..", "Loading Sprites..",
                                          "Loading Sounds..", "Loading Music..", "Contacting Scoreboard Server.."};
        lines.insert(lines.end(), c.rows.begin(), c.rows.end());
        EXPECT_TRUE(Shows(ScreenImage, ScreenOf(1, lines)));
        EXPECT_EQ(int(Game.LeaderboardLoaded), c.loaded);
        if (server) {
            EXPECT_EQ(server->received(), c.sent);
        }
        FreeLayers();
    }
}

// ---------------------------------------------------------------- game over

// Looks at the screen twice a second while the game runs, which covers the
// five seconds the game-over screen stands.
std::vector<uint32_t> g_game_over, g_high_score;
bool g_saw_game_over = false, g_saw_high_score = false;
void WatchScreen() {
    g_saw_game_over |= Shows(ScreenImage, g_game_over);
    g_saw_high_score |= Shows(ScreenImage, g_high_score);
}

class GameOverSubmission : public ::testing::Test {
protected:
    static inline ScratchDir* dir = nullptr;
    static void SetUpTestSuite() {
        dir = new ScratchDir;
        dir->LinkGameData();
        WriteWhole(dir->path / "Brindlewake.inf", ConfigText(Config(NoServer)));
        rtl_test_init(dir->path.string());
        error_set_handler(ThrowingHandler);
        ClearRecords();
        StartUp();
        Init();
        g_game_over = ScreenOf(12, {std::string(74, ' ') + "Game over!"});
        g_high_score = ScreenOf(12, {std::string(74, ' ') + "Game over!", "", std::string(72, ' ') + "NEW HIGH SCORE!"});
    }
    static void TearDownTestSuite() {
        FreeLayers();
        delete dir;
    }
    // Ends a game with this score; true when the game went on to the next.
    // A player without a name has "EDITME" and the leaderboard off, as
    // start-up leaves them.
    bool EndGame(int score, bool named = true) {
        rtl_test_init(dir->path.string());
        error_set_handler(ThrowingHandler);
        input_test_key(9, true);  // the title screen starts the next game at once
        SetupTimers();
        Player1.Score = score;
        Player1.GameComplete = 0;
        Game.DesignerMode = 0;
        Game.PlayerName = named ? "Tester" : "EDITME";
        Game.LeaderboardActive = named ? 1 : 0;
        g_saw_game_over = g_saw_high_score = false;
        int watch = timer_new();
        timer_set_handler(watch, 0.5, WatchScreen);
        timer_control(watch, TIMER_ON);
        rtl_test_end_at_frame(rtl_test_frame_count() + 600);  // in case a title screen waits
        bool next = false;
        try {
            GameOver();
        } catch (const NewGame&) {
            next = true;
        } catch (const rtl_program_end&) {
        }
        rtl_test_end_at_frame(-1);
        timer_control(watch, TIMER_OFF);
        return next;
    }
};

TEST_F(GameOverSubmission, ScoreAboveEntry20IsSubmitted) {
    // Entry 20 of the test server's board has 100 points; a player without a
    // name never submits.
    struct Case {
        int score;
        bool named;
        bool submitted;
    };
    for (Case c : {Case{101, true, true}, Case{100, true, false}, Case{101, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.score << (c.named ? " named" : " without a name"));
        BoardServer server({});
        ASSERT_TRUE(server.listening());
        ServerAddress = server.address();
        EXPECT_TRUE(EndGame(c.score, c.named));
        Messages want = Join({ConnectSequence(), DownloadSequence()});
        if (c.submitted)
            want = Join({want, {"SENDSCORE", " 1", "TESTER", " " + std::to_string(c.score)}, DownloadSequence()});
        want.push_back("CLOSE");
        EXPECT_EQ(server.received(), want);
        EXPECT_EQ(server.submissions().size(), c.submitted ? 1u : 0u);
        EXPECT_EQ(Game.PlayerName.trimmed(), c.named ? "Tester" : "EDITME") << "the stored name keeps its case";
        EXPECT_EQ(g_saw_high_score, c.submitted);
        if (!c.submitted) {
            EXPECT_TRUE(g_saw_game_over);
        }
    }
}

TEST_F(GameOverSubmission, WithoutServerShowsGameOverAndGoesOn) {
    ServerAddress = NoServer;
    EXPECT_TRUE(EndGame(5000));
    EXPECT_TRUE(g_saw_game_over);
    EXPECT_FALSE(g_saw_high_score);
    EXPECT_EQ(ServerHandle, 0);
}

// ---------------------------------------------------------------- the real program

TEST(LeaderboardProgram, TalksToTheServerAtStartUpAndGameOver) {
    // Start-up downloads the board; Tab held starts each game from its title
    // screen (one pass and the 28 frames of the fly-off); q at frame 60 ends
    // the game, whose game over downloads it again (score 0 is not
    // submitted); the next game runs on to the frame limit.
    BoardServer server({});
    ASSERT_TRUE(server.listening());
    ScratchDir home;
    home.LinkGameData();
    WriteWhole(home.path / "Brindlewake.inf", ConfigText(Config(server.address())));
    WriteWhole(home.path / "input.txt", "0 key 9 down\n60 key 113 down\n61 key 113 up\n");
    int status = child::run(BW2_EXE,
                            {{"RTL_DISPLAY", "headless"}, {"RTL_CLOCK", "virtual"}, {"RTL_HOME", home.path.string()},
                             {"RTL_INPUT", (home.path / "input.txt").string()}, {"RTL_FRAMES", "150"},
                             {"RTL_SEED", "1"}, {"ALSOFT_DRIVERS", "null"}},
                            home.path / "out.txt", home.path / "err.txt", std::chrono::seconds(120));
    EXPECT_EQ(status, 0) << child::read_text(home.path / "err.txt");
    Messages one = Join({ConnectSequence(), DownloadSequence(), {"CLOSE"}});
    EXPECT_EQ(server.received(), Join({one, one}));
    EXPECT_EQ(server.connections(), 2);
}

}  // namespace
