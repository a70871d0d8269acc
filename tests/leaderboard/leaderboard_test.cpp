// The leaderboard client against the test server: every exchange, each way
// a server can misbehave, and the messages the client sent compared with the
// protocol's sequences. Time-outs pass on the virtual clock.
#include "board_server.h"

#include "leaderboard/leaderboard.h"
#include "platform/testing.h"
#include "shell/records.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Messages = std::vector<std::string>;

// Carries the runtime's error number out of the handler as a C++ exception, so that a test can
// catch it and compare the code.
struct RuntimeError {
    int code;
};
// Throwing here leaves the failing call by unwinding, so control goes straight to the test's catch
// block. The code is read at the moment of the throw.
void ThrowingHandler() { throw RuntimeError{error_code()}; }

// The expected answer takes the same steps as a handshake: text to number, number to single
// precision, formula, number to text. For " 4321" that is (4321 * 13 + 3571) / 7 = 59744 / 7,
// about 8534.857. The cast to float matters, because a double could round to other digits.
std::string AnswerText(const std::string& server_number) {
    return num_str(DocumentedAnswer(float(num_val(server_number))));
}

// The three messages of a complete handshake. The argument has to be the text given to the server
// as server_number, since the third message depends on it; the default matches the default in
// ServerOptions.
Messages ConnectSequence(const std::string& server_number = " 4321") {
    return {"HELLO", "READY", AnswerText(server_number)};
}

// Holds 2 + 3 * entries messages: 62 for a full board, 17 when the server stops after entry 5.
// Tests also use its size to work out after how many messages a server should close.
Messages DownloadSequence(int entries = 20) {
    Messages m = {"GETBOARD", " 1"};
    for (int i = 0; i < entries; ++i) m.insert(m.end(), {"NAME", "SCORE", "OK"});
    return m;
}

Messages Join(std::initializer_list<Messages> parts) {
    Messages all;
    for (const Messages& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Gives each test a fresh runtime, a handler that turns runtime errors into exceptions, and a
// board filled with marker entries. The client keeps its state in globals: Serve sets
// ServerAddress, ConnectToServer then sets ServerHandle, and the later exchanges work on that
// handle. A test therefore has to call them in this order and keep the returned server alive
// meanwhile.
class LeaderboardClient : public ::testing::Test {
protected:
    // Besides the framework's call before each test, several case loops call this by hand. That
    // restarts the virtual clock and restores the marker entries, so no case sees the time or the
    // board left by the one before.
    void SetUp() override {
        rtl_test_init();
        error_set_handler(ThrowingHandler);
        GameNumber = 1;
        ServerHandle = 0;
        // Entries count from 1. The score 7 cannot be mistaken for a downloaded one, because the
        // default board's scores run from 2000 down to 100.
        for (int i = 1; i <= 20; ++i) {
            Leaderboard(i).Name = "OLD";
            Leaderboard(i).Score = 7;
        }
    }
    // A server for this test on a loopback address of its own, which the
    // client is then given.
    static std::unique_ptr<BoardServer> Serve(ServerMode mode, ServerOptions o = {}) {
        // The mode argument wins over any mode already set in the options.
        o.mode = mode;
        auto s = std::make_unique<BoardServer>(o);
        // This is EXPECT and not ASSERT because a fatal assertion returns without a value, which a
        // function returning a pointer cannot do.
        EXPECT_TRUE(s->listening());
        // ConnectToServer takes its target from this global, so Serve must run before it.
        ServerAddress = s->address();
        return s;
    }
    static bool Open() { return net_test_is_open(int32_t(ServerHandle)); }
    // Checks from entry `from` to 20. With from = 21, which a fully stored board leads to, the
    // loop is empty and nothing is checked.
    static void ExpectBoardUnchanged(int from = 1) {
        for (int i = from; i <= 20; ++i) {
            EXPECT_EQ(Leaderboard(i).Name.trimmed(), "OLD") << "entry " << i;
            EXPECT_EQ(int(Leaderboard(i).Score), 7) << "entry " << i;
        }
    }
    // Checks entries 1 to upto; 0 checks nothing. The board vector counts from 0, hence i - 1, and
    // the scores fall by 100: entry 1 has 2000, entry 20 has 100.
    static void ExpectDefaultBoard(int upto = 20) {
        auto b = BoardServer::default_board();
        for (int i = 1; i <= upto; ++i) {
            EXPECT_EQ(Leaderboard(i).Name.trimmed(), b[size_t(i - 1)].name) << "entry " << i;
            EXPECT_EQ(int(Leaderboard(i).Score), 2100 - 100 * i) << "entry " << i;
        }
    }
};

// ---------------------------------------------------------------- ConnectToServer

TEST_F(LeaderboardClient, HandshakeIsAcceptedForAnyServerNumber) {
    // "abc" reads as 0 on both sides; the others exercise rounding and forms.
    const char* numbers[] = {" 4321", " 0", "-17", " 99999", " 12.5", " 3.1415926", " 1E+06", "abc"};
    for (const char* n : numbers) {
        SCOPED_TRACE(n);
        ServerOptions o;
        o.server_number = n;
        auto server = Serve(ServerMode::Normal, o);
        EXPECT_EQ(ConnectToServer(), 1);
        // An open connection has a handle of -2 or below, while 0 stands for no connection.
        EXPECT_LE(ServerHandle, -2);
        // No waiting is needed here: the result 1 depends on the server's reply to the third
        // message, so the server has already read all three.
        EXPECT_EQ(server->received(), ConnectSequence(n));
    }
}

TEST_F(LeaderboardClient, HandshakeFailures) {
    struct Case {
        const char* what;
        ServerMode mode;
        // 2 is the result only when the ban answers "HELLO". The same "BANNED" after the answer
        // counts as an ordinary failure and gives 0.
        float result;
        Messages sent;
        int timeouts;
    };
    const Case cases[] = {
        {"ban at hello", ServerMode::BanAtHello, 2, {"HELLO"}, 0},
        {"ban after the answer", ServerMode::BanAfterAnswer, 0, ConnectSequence(), 0},
        {"answer judged wrong", ServerMode::ExpectsOtherAnswer, 0, ConnectSequence(), 0},
        {"silent", ServerMode::Silent, 0, {"HELLO"}, 1},
        {"flood", ServerMode::Flood, 0, {"HELLO"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock checks below use absolute times, so each case has to start on a restarted
        // clock.
        SetUp();
        auto server = Serve(c.mode);
        EXPECT_EQ(ConnectToServer(), c.result);
        EXPECT_TRUE(Open()) << "the connection stays open for Disconnect";
        // After a time-out or a flood the client gives up without an answer to its last message,
        // and the server's thread may still be reading it. Hence the variant that waits.
        EXPECT_EQ(server->received_at_least(c.sent.size()), c.sent);
        EXPECT_GE(rtl_test_clock(), 3.0 * c.timeouts);
        // The upper bound shows that no further wait took place. A silent server costs from 3.0 to
        // 3.5 seconds; a flood has to be given up within 0.5, without running into the deadline.
        EXPECT_LT(rtl_test_clock(), 3.0 * c.timeouts + 0.5);
    }
}

TEST_F(LeaderboardClient, PeerClosingDuringTheHandshake) {
    // close_after messages received, then the replies still awaited time out.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 1}};
    // Closing after "HELLO" costs one wait, because the client stops there. Closing after "READY"
    // costs two, 6 seconds in all: the number never comes, and neither does the verdict on the
    // answer. Closing after the answer leaves only the verdict to wait for.
    for (auto [close_after, timeouts] : cases) {
        SCOPED_TRACE(close_after);
        SetUp();
        ServerOptions o;
        o.close_after = close_after;
        auto server = Serve(ServerMode::CloseAfter, o);
        EXPECT_EQ(ConnectToServer(), 0);
        Messages want = ConnectSequence();
        // Keeps just the messages the server read before it closed; what the client sends
        // afterwards is not recorded.
        want.resize(size_t(close_after));
        EXPECT_EQ(server->received(), want);
        EXPECT_GE(rtl_test_clock(), 3.0 * timeouts);
        EXPECT_LT(rtl_test_clock(), 3.0 * timeouts + 0.5);
    }
}

TEST_F(LeaderboardClient, NoServerSendsNothing) {
    for (const char* host : {"127.0.0.5", "no-such-host.invalid"}) {
        SCOPED_TRACE(host);
        // A value other than 0 beforehand, so that the 0 checked below proves that ConnectToServer
        // reset the handle itself. The two hosts cover an address without a listener and a name
        // that cannot be resolved.
        ServerHandle = -9;
        ServerAddress = host;
        EXPECT_EQ(ConnectToServer(), 0);
        EXPECT_EQ(ServerHandle, 0);
    }
}

// ---------------------------------------------------------------- DownloadLeaderboard

TEST_F(LeaderboardClient, DownloadAndDisconnect) {
    auto server = Serve(ServerMode::Normal);
    ASSERT_EQ(ConnectToServer(), 1);
    EXPECT_EQ(DownloadLeaderboard(), 1);
    ExpectDefaultBoard();
    Disconnect();
    EXPECT_FALSE(Open()) << "closed after GOODBYE";
    EXPECT_EQ(server->received(), Join({ConnectSequence(), DownloadSequence(), {"CLOSE"}}));
    EXPECT_LT(rtl_test_clock(), 3.0) << "no time-out on the way";
}

TEST_F(LeaderboardClient, DownloadFailures) {
    struct Case {
        const char* what;
        ServerMode mode;
        int done_at, close_after;
        // A silent server fails the handshake with 0, yet the connection stays open, so the
        // download can still be tried on it.
        float connected;     // what the handshake gave
        Messages sent;       // all the client sent
        // A failed download does not restore the board: entries received before the failure stay.
        // Even with all 20 stored the result is 0 when the closing reply is not the expected one.
        int entries_stored;  // entries that take the server's values
        bool timeout_entry;  // the entry after them reads "TIMEOUT", score 0
        int timeouts;        // 3-second waits in the download
    };
    const Messages connect = ConnectSequence();
    // In the last case the server closes after 3 + 8 + 1 = 12 messages: the handshake, the request
    // with two whole entries, and the third "NAME". Three waits follow, so the download takes from
    // 9.0 to 9.5 seconds, entries 1 and 2 are stored, entry 3 holds the time-out, and 4 to 20 keep
    // their markers.
    const Case cases[] = {
        {"DONE instead of the last NEXT", ServerMode::DoneInsteadOfNext, 20, 0, 1,
         Join({connect, DownloadSequence(20)}), 20, false, 0},
        {"DONE instead of the fifth NEXT", ServerMode::DoneInsteadOfNext, 5, 0, 1,
         Join({connect, DownloadSequence(5)}), 5, false, 0},
        {"NEXT and DONE in one packet", ServerMode::NextDoneTogether, 20, 0, 1,
         Join({connect, DownloadSequence(20)}), 20, false, 0},
        // "OK" at once: no game number is sent and the second reply never comes.
        {"no game number asked", ServerMode::OkInsteadOfGameNo, 20, 0, 1, Join({connect, {"GETBOARD"}}), 0, false,
         1},
        {"silent server", ServerMode::Silent, 20, 0, 0, {"HELLO", "GETBOARD"}, 0, false, 2},
        // Closes once it has entry 3's "NAME": that name, its score and the
        // "NEXT" all time out.
        {"peer closing at the third entry", ServerMode::CloseAfter, 20,
         int(connect.size() + DownloadSequence(2).size()) + 1, 1, Join({connect, DownloadSequence(2), {"NAME"}}), 2,
         true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ServerOptions o;
        o.done_at = c.done_at;
        o.close_after = c.close_after;
        auto server = Serve(c.mode, o);
        ASSERT_EQ(ConnectToServer(), c.connected);
        // Taken after the handshake, whose own wait with a silent server must not count towards
        // the download's.
        const double t0 = rtl_test_clock();
        EXPECT_EQ(DownloadLeaderboard(), 0);
        EXPECT_GE(rtl_test_clock() - t0, 3.0 * c.timeouts);
        EXPECT_LT(rtl_test_clock() - t0, 3.0 * c.timeouts + 0.5);
        ExpectDefaultBoard(c.entries_stored);
        int next = c.entries_stored + 1;
        if (c.timeout_entry) {
            // A time-out reaches the caller as the ordinary text "TIMEOUT", which is stored like
            // any name. str() shows the full width of 15 characters, here 7 letters and 8 spaces.
            EXPECT_EQ(Leaderboard(next).Name.str(), "TIMEOUT        ");
            EXPECT_EQ(int(Leaderboard(next).Score), 0);
            ++next;
        }
        ExpectBoardUnchanged(next);
        EXPECT_EQ(server->received(), c.sent);
    }
}

TEST_F(LeaderboardClient, ReceivedNamesAreCutAndCleaned) {
    // Names end up exactly 15 characters wide, cut or padded with spaces. Control characters, DEL
    // and bytes from 0x80 up are dropped, but the printable rest of an escape sequence stays. The
    // last pair fixes the order: dropping comes before cutting, since a cut at 15 first would keep
    // ten digits and five backspaces and lose the letters. Its literal is split because a hex
    // escape would otherwise take in the letters A to F that follow.
    const std::pair<std::string, std::string> names[] = {
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNO"},
        {"mixed Case", "mixed Case     "},
        {"A\x1b[2JB\r\nC\x07", "A[2JBC         "},
        {"\tTAB\x7F\x01", "TAB            "},
        {"\x80\xFFHIGH", "HIGH           "},
        {"PAD   ", "PAD            "},
        {"  LEAD", "  LEAD         "},
        {"0123456789\x08\x08\x08\x08\x08" "ABCDEFGH", "0123456789ABCDE"},
    };
    std::vector<BoardEntry> board = BoardServer::default_board();
    // Only the first entries are replaced; the rest come from the default board, so the server
    // still has the 20 it needs.
    for (size_t i = 0; i < std::size(names); ++i) board[i].name = names[i].first;
    ServerOptions o;
    o.board = board;
    auto server = Serve(ServerMode::Normal, o);
    ASSERT_EQ(ConnectToServer(), 1);
    EXPECT_EQ(DownloadLeaderboard(), 1);
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(Leaderboard(int(i) + 1).Name.str(), names[i].second) << "entry " << i + 1;
}

TEST_F(LeaderboardClient, ReceivedScoresFollowTheNumberRules) {
    // The leading number counts and text without one gives 0. Halves round to the even neighbour:
    // 99.5 becomes 100, 98.5 becomes 98. The result then wraps to 16 bits, so 40000 is stored as
    // -25536 and 65537 as 1.
    const std::pair<const char*, int> scores[] = {
        {"99.5", 100}, {"98.5", 98}, {"12abc", 12}, {"abc", 0}, {"40000", 40000 - 65536},
        {" -5", -5},   {"1E+3", 1000}, {"65537", 1}, {"  250  ", 250}, {"-32768", -32768},
    };
    std::vector<BoardEntry> board = BoardServer::default_board();
    for (size_t i = 0; i < std::size(scores); ++i) board[i].score = scores[i].first;
    ServerOptions o;
    o.board = board;
    auto server = Serve(ServerMode::Normal, o);
    ASSERT_EQ(ConnectToServer(), 1);
    EXPECT_EQ(DownloadLeaderboard(), 1);
    for (size_t i = 0; i < std::size(scores); ++i)
        EXPECT_EQ(int(Leaderboard(int(i) + 1).Score), scores[i].second) << "score text " << scores[i].first;
}

// ---------------------------------------------------------------- SubmitScore

TEST_F(LeaderboardClient, SubmitSendsNameInCapitalsAndScore) {
    const std::pair<float, const char*> scores[] = {{1234, " 1234"}, {0, " 0"}, {15000000, " 1.5E+07"}};
    // One server serves all three passes, so its records pile up: back() is the submission of the
    // current pass, and received() begins with the first pass.
    auto server = Serve(ServerMode::Normal);
    for (auto [value, text] : scores) {
        SCOPED_TRACE(text);
        ASSERT_EQ(ConnectToServer(), 1);
        // Made anew in each pass, because SubmitScore changes the text it is given.
        std::string name = "Alice b";
        float score = value;
        EXPECT_EQ(SubmitScore(name, score), 1);
        EXPECT_EQ(name, "ALICE B") << "the caller's text is upper-cased";
        Disconnect();
        EXPECT_EQ(server->submissions().back().name, "ALICE B");
        EXPECT_EQ(server->submissions().back().score, text);
    }
    Messages one = Join({ConnectSequence(), {"SENDSCORE", " 1", "ALICE B"}});
    Messages r = server->received();
    // Fatal, because the lines below index into r. The first pass has six messages up to the name,
    // so r[6] is the score and r[7] the "CLOSE".
    ASSERT_GE(r.size(), one.size() + 2);
    EXPECT_EQ(Messages(r.begin(), r.begin() + long(one.size())), one);
    EXPECT_EQ(r[one.size()], " 1234");
    EXPECT_EQ(r[one.size() + 1], "CLOSE");
}

TEST_F(LeaderboardClient, SubmitFailures) {
    struct Case {
        const char* what;
        ServerMode mode;
        std::string name;
        float result;
        Messages sent;  // after the handshake
    };
    // A ban gives 2, as in the handshake, and the other failures give 0. An empty name is never
    // sent, so the server sees nothing after the game number, and no score follows either.
    const Case cases[] = {
        {"banned", ServerMode::BanSubmit, "bob", 2, {"SENDSCORE", " 1", "BOB"}},
        {"no game number asked", ServerMode::OkInsteadOfGameNo, "bob", 0, {"SENDSCORE"}},
        {"empty name sends nothing", ServerMode::Normal, "", 0, {"SENDSCORE", " 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        auto server = Serve(c.mode);
        ASSERT_EQ(ConnectToServer(), 1);
        std::string name = c.name;
        float score = 500;
        EXPECT_EQ(SubmitScore(name, score), c.result);
        EXPECT_EQ(server->received(), Join({ConnectSequence(), c.sent}));
        EXPECT_TRUE(server->submissions().empty());
    }
}

TEST_F(LeaderboardClient, SubmitToSilentServerWaitsTwice) {
    auto server = Serve(ServerMode::Silent);
    // The result is not checked: this handshake times out, but it leaves the open connection that
    // the submission needs.
    ConnectToServer();
    std::string name = "bob";
    float score = 5;
    double t0 = rtl_test_clock();
    EXPECT_EQ(SubmitScore(name, score), 0);
    // Two waits of 3 seconds: for the request to send the game number and for the reply after it.
    // The name and score are not sent.
    EXPECT_GE(rtl_test_clock() - t0, 6.0);
    EXPECT_EQ(server->received(), (Messages{"HELLO", "SENDSCORE"}));
}

// ---------------------------------------------------------------- after the handshake

TEST_F(LeaderboardClient, LaterExchangesWithAFloodingSilentOrClosingPeer) {
    // The handshake has run (and failed, for a flood or a silent server);
    // then one exchange meets the same server.
    enum class Exchange { Download, Submit, Disconnect };
    struct Case {
        const char* what;
        ServerMode mode;
        int close_after;
        Exchange exchange;
        Messages sent;  // by the exchange
        int timeouts;   // in the exchange
    };
    // The handshake's three messages, to which the cases add those of the exchange. connect + 3 =
    // 6 lets "SENDSCORE", the game number and the name through, leaving one reply to wait for;
    // connect + 1 = 4 closes right after "SENDSCORE", which costs two waits, as with a silent
    // server.
    const int connect = int(ConnectSequence().size());
    const Case cases[] = {
        {"download, flood", ServerMode::Flood, 0, Exchange::Download, {"GETBOARD"}, 0},
        {"submit, flood", ServerMode::Flood, 0, Exchange::Submit, {"SENDSCORE"}, 0},
        {"disconnect, flood", ServerMode::Flood, 0, Exchange::Disconnect, {"CLOSE"}, 0},
        {"disconnect, silent", ServerMode::Silent, 0, Exchange::Disconnect, {"CLOSE"}, 1},
        {"submit, closed after the name", ServerMode::CloseAfter, connect + 3, Exchange::Submit,
         {"SENDSCORE", " 1", "BOB"}, 1},
        {"submit, closed after SENDSCORE", ServerMode::CloseAfter, connect + 1, Exchange::Submit, {"SENDSCORE"}, 2},
        {"disconnect, closed at CLOSE", ServerMode::CloseAfter, connect + 1, Exchange::Disconnect, {"CLOSE"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ServerOptions o;
        o.close_after = c.close_after;
        auto server = Serve(c.mode, o);
        const float connected = ConnectToServer();
        // The closing servers here let at least four messages through, so the three-message
        // handshake succeeds. Flooding and silent ones fail it, but their connection remains
        // usable for the exchange.
        EXPECT_EQ(connected, c.mode == ServerMode::CloseAfter ? 1 : 0);
        const double t0 = rtl_test_clock();
        std::string name = "bob";
        float score = 500;
        switch (c.exchange) {
            case Exchange::Download:
                EXPECT_EQ(DownloadLeaderboard(), 0);
                ExpectBoardUnchanged();
                break;
            case Exchange::Submit:
                EXPECT_EQ(SubmitScore(name, score), 0);
                EXPECT_TRUE(server->submissions().empty());
                break;
            case Exchange::Disconnect:
                Disconnect();
                EXPECT_TRUE(Open()) << "no GOODBYE: the connection stays open";
                break;
        }
        EXPECT_GE(rtl_test_clock() - t0, 3.0 * c.timeouts);
        EXPECT_LT(rtl_test_clock() - t0, 3.0 * c.timeouts + 0.5);
        // A flooding server may read two messages in one go, so the bytes
        // are compared.
        auto bytes = [](const Messages& ms) {
            std::string all;
            for (const std::string& m : ms) all += m;
            return all;
        };
        // The handshake part is only "HELLO" where the handshake failed, since the client goes no
        // further then.
        const std::string want =
            bytes(c.mode == ServerMode::CloseAfter ? ConnectSequence() : Messages{"HELLO"}) + bytes(c.sent);
        // Waits up to 100 * 10 ms, one second of real time, because the server's thread does not
        // run on the virtual clock. It waits for a byte count, as merged messages would keep a
        // message count from being reached.
        for (int i = 0; i < 100 && bytes(server->received()).size() < want.size(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(bytes(server->received()), want);
    }
}

// ---------------------------------------------------------------- Disconnect, SendMsg, GetMsg

TEST_F(LeaderboardClient, DisconnectWithoutGoodbyeLeavesItOpen) {
    auto server = Serve(ServerMode::NoGoodbye);
    ASSERT_EQ(ConnectToServer(), 1);
    // Kept because the next ConnectToServer overwrites ServerHandle, and the old connection is
    // checked once more after that.
    float first = ServerHandle;
    Disconnect();
    EXPECT_TRUE(Open());
    EXPECT_EQ(ConnectToServer(), 1) << "a later connection still works";
    EXPECT_NE(ServerHandle, first);
    EXPECT_TRUE(net_test_is_open(int32_t(first)));
    EXPECT_EQ(server->connections(), 2);
    EXPECT_EQ(server->received(), Join({ConnectSequence(), {"CLOSE"}, ConnectSequence()}));
}

TEST_F(LeaderboardClient, ExchangesWithoutConnectionAreError52) {
    // Returns the code of the error the exchange raised, or 0 if it ended without one, so a
    // missing error fails the comparison with 52.
    auto error_of = [](auto exchange) {
        try {
            exchange();
        } catch (const RuntimeError& e) {
            return e.code;
        }
        return 0;
    };
    std::string name = "x";
    float score = 1;
    ServerHandle = 0;
    EXPECT_EQ(error_of([] { Disconnect(); }), 52);
    EXPECT_EQ(error_of([] { DownloadLeaderboard(); }), 52);
    EXPECT_EQ(error_of([&] { SubmitScore(name, score); }), 52);
}

TEST_F(LeaderboardClient, SendMsgUpperCasesInPlaceAndSendsNothingEmpty) {
    auto server = Serve(ServerMode::Silent);
    ConnectToServer();
    std::string m = "hello World 1-z{}";
    SendMsg(ServerHandle, m);
    // Only the letters a to z change. The "{" directly follows "z" in ASCII, so it would show a
    // range that reaches one character too far.
    EXPECT_EQ(m, "HELLO WORLD 1-Z{}");
    // TCP carries a stream of bytes without message limits, so two sends in quick succession could
    // arrive as one. The pause is in real time, to give the server's thread a chance to read the
    // first.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // two messages, not one
    std::string empty;
    SendMsg(ServerHandle, empty);
    std::string last = "end";
    SendMsg(ServerHandle, last);
    // Three messages are expected although the client made four sends, counting "HELLO": the empty
    // one adds nothing.
    for (int i = 0; i < 100 && server->received().size() < 3; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(server->received(), (Messages{"HELLO", "HELLO WORLD 1-Z{}", "END"}));
}

TEST_F(LeaderboardClient, GetMsgCutsTrailingSpacesOnly) {
    // The server's board texts are replies the client reads with GetMsg.
    std::vector<BoardEntry> board = BoardServer::default_board();
    board[0].name = "  SPACED OUT   ";
    ServerOptions o;
    o.board = board;
    auto server = Serve(ServerMode::Normal, o);
    ASSERT_EQ(ConnectToServer(), 1);
    // The test plays the start of a download by hand, so each reply has to be read before the next
    // message goes out.
    std::string m = "GETBOARD";
    SendMsg(ServerHandle, m);
    EXPECT_EQ(GetMsg(ServerHandle), "GAMENO");
    m = " 1";
    SendMsg(ServerHandle, m);
    EXPECT_EQ(GetMsg(ServerHandle), "OK");
    m = "NAME";
    SendMsg(ServerHandle, m);
    EXPECT_EQ(GetMsg(ServerHandle), "  SPACED OUT");
    double t0 = rtl_test_clock();
    // Nothing was asked since the last reply, so the server has nothing to send and the wait runs
    // its full 3 seconds.
    EXPECT_EQ(GetMsg(ServerHandle), "TIMEOUT");
    EXPECT_GT(rtl_test_clock() - t0, 3.0);
}

TEST_F(LeaderboardClient, GetMsgDropsAReplyFoundAfterTheDeadline) {
    // A timer handler runs in the pause after the first empty poll, takes
    // the given time and lets the server reply: the next poll finds the
    // reply, which counts only if the deadline has not passed by then.
    static BoardServer* server;
    // Static, like the other two, so that the handler, a lambda without captures, can use them.
    static int timer;
    static double takes;
    auto s = Serve(ServerMode::Silent);
    server = s.get();
    ConnectToServer();
    // Created after the handshake, whose own wait would otherwise set it off too early.
    timer = timer_new();
    timer_set_handler(timer, 0.1005, [] {
        // Switched off first, so that it runs once for each TIMER_ON and the clock jump below does
        // not make it due again.
        timer_control(timer, TIMER_OFF);
        // The clock moves before the server speaks, so the reply cannot be found before the time
        // has passed.
        rtl_test_advance_clock(takes);
        server->say("LATE");
    });
    // After 2.0 seconds the 3-second deadline is still ahead and "LATE" is returned. After 3.5 it
    // has passed, and the result is "TIMEOUT" although the reply has been sent.
    for (auto [seconds, reply] : {std::pair{2.0, "LATE"}, std::pair{3.5, "TIMEOUT"}}) {
        SCOPED_TRACE(seconds);
        takes = seconds;
        timer_control(timer, TIMER_ON);
        const double t0 = rtl_test_clock();
        EXPECT_EQ(GetMsg(ServerHandle), reply);
        EXPECT_GT(rtl_test_clock() - t0, seconds);
        EXPECT_LT(rtl_test_clock() - t0, seconds + 0.5);
    }
    timer_control(timer, TIMER_OFF);
}

}  // namespace
