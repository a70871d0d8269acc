// The whole campaign played through by an autopilot, in-process: the real
// main flow and game loop on the virtual clock, not in designer mode, from
// the title screen to the "gameover" after Boss4.
//
// The pilot is a timer of the test's own, due every 1/60 second on the same
// clock, so it runs once in each frame limiter wait, between two frames. It
// only reads the game's records (positions, speeds, health, phases, the
// tunes' states) and steers through the layer's input, as a player would:
// one mouse event per frame, the left button always held, the right button
// for the special beam on bosses, Tab on the title screen. The one record it
// writes is Player1.Lives, topped up at a death on the last life so that a
// bad run still ends; the test prints how often it had to.
//
// It passes when each boss died by its own death steps (its score and one
// kill counted in that frame; the boss tune playing from its start, the
// stage's tune not back before its death and playing right after it, or
// after Boss4 the intro tune), the "gameover" line was reached after Boss4,
// and no error report was written.
//
// At the time of writing a run is about 50 000 frames (14 minutes of play)
// and takes about 20 seconds; the pilot loses no life and tops up none.
#include "platform/internal.h"
#include "shell/shell_fixture.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Safety net: a campaign that is not over after an hour of play fails.
constexpr long kMaxFrames = 3600L * 60;
constexpr uint64_t kSeed = 20261231;

struct CampaignOver {};

bool Prefixed(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

// What the test learns about one boss.
struct BossLog {
    int score = 0;   // the boss's Score once it had started
    int fights = 0;  // times it started (a death of the ship clears it, and the stage starts again)
    int cleared = 0; // times it left without its death steps (cleared with everything at a respawn)
    // It died by its death steps: it left the boss slot in a frame that
    // added at least its Score and one kill, with the ship alive.
    bool died = false;
    bool tuneAtStart = false;  // the boss tune playing once the boss had started
    bool tuneHeld = true;      // ... and the level tune not back before its death
    bool tuneAfter = false;    // the boss tune stopped and the level tune (Boss4: the intro tune) playing right after
    long startFrame = 0;
};

// ------------------------------------------------------------------ the pilot
class Pilot {
public:
    std::array<BossLog, 5> bosses{};  // 1 to 4
    int lifeTopUps = 0, deaths = 0, beams = 0;
    bool titleSeen = false;           // the title screen ran and was left with Tab
    bool gameComplete = false;        // the "gameover" line was reached ...
    bool completeAfterBoss4 = false;  // ... after Boss4 had died
    long frames = 0;

    // Called by the test's timer: once in every frame limiter wait, and
    // also during the game's delays, where nothing is steered. The
    // "gameover" line ends the run: the game-over screen is the game's.
    void Tick() {
        if (Player1.GameComplete == 1) {
            gameComplete = true;
            completeAfterBoss4 = bosses[4].died;
            throw CampaignOver{};
        }
        long f = rtl::frame_count();
        if (f == lastFrame_) return;
        lastFrame_ = f;
        frames = f;
        Observe(f);
        if (Game.TitleMode == 1) {
            // The title screen: hold Tab until the ship has flown off.
            titleSeen = true;
            if (!tabDown_) input_test_key(9, true), tabDown_ = true;
            return;
        }
        if (tabDown_) input_test_key(9, false), tabDown_ = false;
        Steer();
    }

private:
    // The ship keeps to this x, left on the screen, and dodges up and down.
    static constexpr float kShipX = 90;
    long lastFrame_ = -1;
    bool tabDown_ = false;
    int fight_ = 0;  // the boss being watched
    // The records of the frame before.
    int prevScore_ = 0, prevKills_ = 0, prevDead_ = 0, prevHealth_ = 0;
    double prevX_ = 0, prevY_ = 0;
    int beamCooldown_ = 0;

    static int BossNumber(const ActiveSprite& s) {
        if (s.Active != 1) return 0;
        for (int n = 1; n <= 4; ++n)
            if (s.Name == ("Boss" + std::to_string(n))) return n;
        return 0;
    }

    void Observe(long f) {
        if (Player1.Health <= 0 && prevHealth_ > 0 && Player1.Dead == 0)
            std::printf("[ campaign ] shield gone at frame %ld, ship at (%.0f, %.0f): %s\n", f, Player1.PosX,
                        Player1.PosY, Cause(Player1.PosX, Player1.PosY).c_str());
        if (Player1.Dead == 1 && prevDead_ == 0) {
            ++deaths;
            std::printf("[ campaign ] death %d at frame %ld, stage %d line %d, ship at (%.0f, %.0f)\n", deaths, f,
                        int(Player1.Stage), int(Game.StageClock), prevX_, prevY_);
        }
        // A death on the last life would end the game: one more life instead.
        if (Player1.Dead == 1 && Player1.Lives < 1) {
            Player1.Lives = 1;
            ++lifeTopUps;
        }
        const ActiveSprite& b = ActiveSprites(20);
        int now = BossNumber(b);
        if (fight_ == 0 && now != 0 && b.Frame != 0) {
            fight_ = now;
            BossLog& log = bosses[size_t(now)];
            ++log.fights;
            log.score = b.Score;
            log.startFrame = f;
            log.tuneHeld = true;
            log.tuneAtStart = sound_is_playing(BossMusic);
        } else if (fight_ != 0) {
            BossLog& log = bosses[size_t(fight_)];
            if (now == fight_) {
                if (sound_is_playing(LevelMusic)) log.tuneHeld = false;
            } else {
                // The boss slot was left: by the death steps, or cleared
                // with everything else at a respawn (no score then).
                int gained = int(int16_t(Player1.Score - prevScore_));
                int kills = int(int16_t(Player1.Kills - prevKills_));
                if (Player1.Dead == 0 && gained >= log.score && kills >= 1) {
                    log.died = true;
                    bool bossTuneOff = !sound_is_playing(BossMusic);
                    log.tuneAfter = bossTuneOff && (fight_ == 4 ? sound_is_playing(IntroMusic)
                                                                : sound_is_playing(LevelMusic));
                    std::printf("[ campaign ] Boss%d died at frame %ld after %.1f s of fighting\n", fight_, f,
                                double(f - log.startFrame) / 60);
                } else {
                    ++log.cleared;
                }
                fight_ = 0;
            }
        }
        prevScore_ = Player1.Score;
        prevKills_ = Player1.Kills;
        prevDead_ = Player1.Dead;
        prevX_ = Player1.PosX, prevY_ = Player1.PosY, prevHealth_ = Player1.Health;
    }

    // What was at the ship when its shield ran out, for the log.
    static std::string Cause(double x, double y) {
        std::string out;
        char buf[160];
        for (int i = 1; i <= Game.MaxGround; ++i) {
            const GroundSprite& g = GroundSprites(i);
            if (g.Active == 1 && g.PosX - g.Size < x + 80 && g.PosX + g.Size > x - 20 && g.PosY - g.HalfHeight < y + 30 &&
                g.PosY + g.HalfHeight > y - 15) {
                std::snprintf(buf, sizeof buf, "ground kind %d at (%.0f, %.0f); ", int(g.Frame), g.PosX, g.PosY);
                out += buf;
            }
        }
        for (int i = 1; i <= Game.MaxSprites; ++i) {
            const ActiveSprite& s = ActiveSprites(i);
            if (s.Active == 1 && !Prefixed(s.Name.trimmed(), "Exp") && s.PosX - s.Size < x + 90 &&
                s.PosX + s.Size > x - 30 && s.PosY - s.Size < y + 40 && s.PosY + s.Size > y - 25) {
                std::snprintf(buf, sizeof buf, "%s at (%.0f, %.0f); ", s.Name.trimmed().c_str(), s.PosX, s.PosY);
                out += buf;
            }
        }
        for (int i = 1; i <= Game.MaxProjectiles; ++i) {
            const ProjectileSprite& p = ProjectileSprites(i);
            if (p.Active == 1 && (p.Name == "Lase3" || (p.PosX < x + 120 && p.PosX > x - 30 && std::fabs(p.PosY - y) < 60))) {
                std::snprintf(buf, sizeof buf, "%s at (%.0f, %.0f) v (%.1f, %.1f) frame %d; ", p.Name.trimmed().c_str(),
                              p.PosX, p.PosY, p.SpeedX, p.SpeedY, int(p.Frame));
                out += buf;
            }
        }
        return out.empty() ? "nothing near" : out;
    }

    // ---------------------------------------------------------------- steering
    // Candidate positions are the ship's top edge y (its box runs from y - 2
    // to y + 17, its shots' hit row is y + 14). Every candidate gets a cost:
    // danger from enemy shots on their way, from enemies and ground coming
    // at it, and how far it is from the lane it wants to shoot along.
    static constexpr int kTop = 3;
    int bottom_ = 700;
    std::vector<double> near_, far_;  // danger in the next few frames / further ahead
    std::vector<double> want_;        // pull toward targets and pick-ups

    void Clear() {
        bottom_ = Game.ResY - 19;
        for (auto* v : {&near_, &far_, &want_}) v->assign(size_t(Game.ResY), 0.0);
    }
    void Add(std::vector<double>& v, double y0, double y1, double w) {
        int a = std::max(kTop, int(std::floor(y0))), b = std::min(bottom_, int(std::ceil(y1)));
        for (int y = a; y <= b; ++y) v[size_t(y)] += w;
    }
    // Ship extent around candidate y (with a margin), pods left out: the
    // pilot never takes a weapon level that brings them.
    static constexpr double kAbove = 2, kBelow = 17;

    void ShotDanger(float shipX) {
        const double x0 = shipX - 2 - 4, x1 = shipX + 62 + 4;
        for (int i = 1; i <= Game.MaxProjectiles; ++i) {
            const ProjectileSprite& p = ProjectileSprites(i);
            if (p.Active != 1) continue;
            std::string name = p.Name.trimmed();
            if (name == "Lase3") continue;  // the boss beam: below
            double px = p.PosX, py = p.PosY, vx = p.SpeedX, vy = p.SpeedY;
            double probe = p.Size + 1;
            for (int t = 1; t <= 48; ++t) {
                double x = px + vx * t - probe, y = py + vy * t;
                if (name == "Ball1" && (y <= 0 || y >= Game.ResY)) break;
                if (x < x0 - 40 && vx <= 0) break;
                if (x < x0 || x > x1) continue;
                // The shot's probe pixel lands in the ship's box for these y.
                double m = 4 + std::min(12.0, t * 0.4);
                double w = t <= 6 ? 1000.0 / t : 300.0 / t;
                Add(t <= 6 ? near_ : far_, y - kBelow - m, y + kAbove + m, w);
            }
        }
    }

    void RamDanger(float shipX) {
        for (int i = 1; i <= Game.MaxSprites; ++i) {
            const ActiveSprite& s = ActiveSprites(i);
            if (s.Active != 1) continue;
            std::string name = s.Name.trimmed();
            if (!Prefixed(name, "Ship") && !Prefixed(name, "Bos")) continue;
            double size = s.Size, vx = Prefixed(name, "Ship") ? s.SpeedX : 0;
            if (name == "Bos4a" || name == "Bos4b") vx = (s.Direction == 1 ? 1 : -1) * s.SpeedX;
            if (name == "Bos3f") vx = s.Frame == 0 ? s.SpeedX : 0;
            double vy = std::fabs(s.SpeedY);
            // The patrolling ship's height is known ahead (it turns at the
            // same bounds every time); the others may come up or down.
            bool patrol = name == "Ship4";
            double y = s.PosY;
            int dir = s.Direction;
            for (int t = 0; t <= 30; ++t) {
                if (patrol && t > 0) {
                    if (dir == 1) {
                        y -= vy;
                        if (y < size + 5) dir = 2;
                    } else {
                        y += vy;
                        if (y > Game.ResY - size) dir = 1;
                    }
                }
                double x = s.PosX + vx * t;
                if (x + size < shipX - 10 || x - size > shipX + 75) continue;
                double grow = (patrol ? 0 : std::min(vy * t, 60.0)) + 6;
                if (name == "Ship6") grow += 20;  // teleports onto the ship's height
                Add(t <= 5 ? near_ : far_, y - size - kBelow - grow, y + size + kAbove + grow,
                    t <= 5 ? 5000.0 : 1500.0 / (t + 1));
            }
        }
    }

    void GroundDanger(float shipX) {
        if (Game.GroundTexturesLoaded != 1) return;
        double v = Game.BackRock == 1 ? 1.5 * Game.ScrollSpeed : 0;
        for (int i = 1; i <= Game.MaxGround; ++i) {
            const GroundSprite& g = GroundSprites(i);
            if (g.Active != 1) continue;
            int kind = g.Frame;
            double left, right, top, bot;
            switch (kind) {
                case 5: case 6: case 1: case 3: case 7: case 9:
                    left = g.PosX - g.Size - (kind == 6 ? 5 : 0), right = g.PosX + g.Size;
                    top = g.PosY - g.HalfHeight, bot = g.PosY + g.HalfHeight;
                    break;
                case 10: case 11:
                    left = g.PosX - 10, right = g.PosX + 10, top = g.PosY - g.HalfHeight, bot = g.PosY;
                    break;
                default: continue;
            }
            const double m = 8;
            // Frames until the tile's left edge reaches the ship's nose, and
            // until its right edge has passed the ship's tail.
            double nose = shipX + 63 + m, tail = shipX - 3 - m;
            if (right < tail) continue;
            double arrive = v > 0 ? (left - nose) / v : (left <= nose ? 0 : 1e9);
            if (arrive > 90) continue;
            double w = arrive <= 3 ? 1e6 : 2e4 / arrive;
            Add(arrive <= 3 ? near_ : far_, top - kBelow - m, bot + kAbove + m, w);
        }
    }

    // The boss beam: deadly in its band while its lightning runs, and its
    // boss follows the ship's height, so keep well away while it charges.
    void BeamDanger() {
        for (int i = 1; i <= Game.MaxProjectiles; ++i) {
            const ProjectileSprite& p = ProjectileSprites(i);
            if (p.Active != 1 || !(p.Name == "Lase3") || p.Frame > 14) continue;
            double by = ActiveSprites(20).PosY;
            bool lightning = p.Frame >= 8;
            double reach = lightning ? 45 : 75;
            Add(near_, by - reach, by + reach, lightning ? 1e6 : 3000);
            Add(far_, by - 140, by + 140, 400);
        }
    }

    // Where to shoot: the ship wants its hit row in the target's box.
    struct Target {
        double y;       // centre of the hittable box
        double half;    // its half height
        double weight;
    };
    std::vector<Target> Targets(float shipX) {
        std::vector<Target> out;
        for (int i = 1; i <= Game.MaxSprites; ++i) {
            const ActiveSprite& s = ActiveSprites(i);
            if (s.Active != 1 || s.PosX < shipX + 70 || s.PosX > Game.ResX + 20) continue;
            std::string name = s.Name.trimmed();
            double y = s.PosY, half = s.Size, w = 1;
            if (Prefixed(name, "Ship")) {
                // Nearer ships first; the fast darts before anything else.
                w = 3 - std::min(2.0, (s.PosX - shipX) / 600.0) + (name == "Ship3" ? 2 : 0);
            } else if (name == "Boss1") {
                w = 2;
            } else if (name == "Bos2a") {
                y -= s.Size / 2.0, half = s.Size / 2.0, w = 3;
            } else if (name == "Bos2b") {
                y += s.Size / 2.0, half = s.Size / 2.0, w = 3;
            } else if (name == "Boss2") {
                if (s.Frame != 2) continue;
                half = std::floor(s.Size / 2.0), w = 2;
            } else if (name == "Bos3t") {
                y -= s.Size / 2.0, half = s.Size / 2.0, w = 3;
            } else if (name == "Bos3b") {
                y += s.Size / 2.0, half = s.Size / 2.0, w = 3;
            } else if (name == "Bos3f") {
                half = 30, w = 3;
            } else if (name == "Boss3") {
                if (s.Frame != 5 && s.Frame != 4) continue;
                half = 60, w = s.Frame == 5 ? 3 : 0.5;
            } else if (name == "Bos4a" || name == "Bos4b") {
                bool upper = name == "Bos4a";
                if (s.Frame == 0) {
                    y += (upper ? -1 : 1) * s.Size / 2.0, half = s.Size / 2.0, w = 3;
                } else {
                    // Broken away: along the edge; only while it is far off.
                    if (std::fabs(s.PosX - shipX) < s.Size + 200) continue;
                    y += (upper ? -1 : 1) * s.Size / 2.0, half = s.Size / 2.0, w = 1.5;
                }
            } else if (name == "Boss4") {
                if (s.Frame != 2) continue;
                w = 3;
            } else {
                continue;
            }
            out.push_back({y, half, w});
        }
        // Ground turrets are worth a shot too.
        if (Game.GroundTexturesLoaded == 1)
            for (int i = 1; i <= Game.MaxGround; ++i) {
                const GroundSprite& g = GroundSprites(i);
                if (g.Active != 1 || (g.Frame != 10 && g.Frame != 11)) continue;
                if (g.PosX < shipX + 200 || g.PosX > Game.ResX - 10) continue;
                out.push_back({g.PosY - g.HalfHeight / 2.0, g.HalfHeight / 2.0 - 3, 0.7});
            }
        return out;
    }

    void Pull(float shipX) {
        std::vector<Target> targets = Targets(shipX);
        // The best target is the one with the greatest weight after the
        // distance to its lane; every candidate is then drawn toward it.
        double cur = Player1.PosY;
        const Target* best = nullptr;
        double bestScore = -1e9;
        for (const Target& t : targets) {
            double score = t.weight * 100 - std::fabs(t.y - 14 - cur) * 0.15;
            if (score > bestScore) bestScore = score, best = &t;
        }
        for (int y = kTop; y <= bottom_; ++y) {
            double row = y + 14;
            double c = 0;
            if (best) {
                double off = std::fabs(row - best->y);
                double inside = std::max(0.0, best->half - 6);
                c = off <= inside ? 0 : (off - inside) * 0.6;
            } else {
                c = std::fabs(y - Game.ResY * 0.5) * 0.05;
            }
            want_[size_t(y)] += c;
        }
        // Pick-ups: drift left at 5 pixels a frame along their drop height.
        for (int i = 1; i <= Game.MaxPowerUps; ++i) {
            const PowerUpSprite& p = PowerUpSprites(i);
            if (p.Active != 1 || p.PosX < shipX) continue;
            bool avoid = p.Name == "Upgra" && Player1.WeaponLevel >= 3;  // no pods
            double t = (p.PosX - shipX - 60) / 5;
            if (t > 60) continue;
            if (avoid)
                Add(t < 8 ? near_ : far_, p.PosY - p.Size - kBelow - 6, p.PosY + p.Size + kAbove + 6, 3000);
            else
                for (int y = int(p.PosY - p.Size - 5); y <= int(p.PosY + p.Size - 9); ++y)
                    if (y >= kTop && y <= bottom_) want_[size_t(y)] -= 40;
        }
    }

    // The special beam: on a boss or boss part that it would hurt, when the
    // ship can sit still for the beam's 25 frames.
    bool BeamWanted(float shipX, double shipY) {
        if (Player1.SpecialCharges < 1 || SpecialActive != 0 || BeamRunning != 0 || Player1.ControlLock != 0)
            return false;
        if (beamCooldown_ > 0) return false;
        const ActiveSprite& boss = ActiveSprites(20);
        if (BossNumber(boss) == 0) return false;
        double band = shipY + 5;
        int useful = 0;
        for (int i = 1; i <= Game.MaxSprites; ++i) {
            const ActiveSprite& s = ActiveSprites(i);
            if (s.Active != 1 || s.PosX <= shipX) continue;
            std::string name = s.Name.trimmed();
            if (!Prefixed(name, "Bos")) continue;
            // Where it will be at the blast, eleven frames on: a patrolling
            // boss goes on the way it goes, its riding parts with it; Boss3
            // and its parts follow the ship's height, which holds still.
            double y = s.PosY;
            bool rides = name == "Bos2a" || name == "Bos2b" || ((name == "Bos4a" || name == "Bos4b") && s.Frame == 0);
            if (name == "Boss1" || name == "Boss4" || (name == "Boss2" && s.Frame == 1) || name == "Bos3f")
                y += (s.Direction == 1 ? -1 : 1) * s.SpeedY * 11;
            else if (rides)
                y = boss.PosY + (boss.Direction == 1 ? -1 : 1) * boss.SpeedY * 11;
            else if (name == "Bos3t" || name == "Bos3b")
                y = boss.PosY;
            if (std::fabs(y - band) > 60) continue;
            bool hurts = s.Health > 0;
            if (name == "Boss3" && s.Frame != 5) hurts = false;  // refilled in phase 4
            if (name == "Boss2" && s.Frame == 1 && s.Health <= 50) hurts = false;
            useful += hurts;
        }
        if (useful == 0) return false;
        // Sitting still: no shot due at this height for the next 25 frames.
        return near_[size_t(int(shipY))] < 50 && far_[size_t(int(shipY))] < 200;
    }

    void Steer() {
        if (Player1.Dead == 1 || Player1.LevelExit != 0 || Player1.ControlLock != 0) {
            // Nothing to steer (dead, flying out or under the beam): keep
            // the button held and the pointer where the ship is.
            input_test_mouse(int(kShipX), int(Player1.PosY), 1);
            if (beamCooldown_ > 0) --beamCooldown_;
            return;
        }
        if (beamCooldown_ > 0) --beamCooldown_;
        const float shipX = kShipX;
        Clear();
        ShotDanger(shipX);
        RamDanger(shipX);
        GroundDanger(shipX);
        BeamDanger();
        Pull(shipX);
        // The best place within reach this frame, judged by the danger
        // there now and by how close it lies to a good place further off.
        const int n = Game.ResY;
        std::vector<double> total(size_t(n), 1e18), reach(size_t(n), 1e18);
        for (int y = kTop; y <= bottom_; ++y) {
            // The edges are traps: nowhere to go on one side.
            double edge = std::min(y - kTop, bottom_ - y);
            double trap = edge < 60 ? (60 - edge) * 1.5 : 0;
            total[size_t(y)] = near_[size_t(y)] + far_[size_t(y)] + want_[size_t(y)] + trap;
        }
        // Distance transform: the cost of getting from y to the best place.
        const double slope = 0.8;
        reach = total;
        for (int y = kTop + 1; y <= bottom_; ++y) reach[size_t(y)] = std::min(reach[size_t(y)], reach[size_t(y - 1)] + slope);
        for (int y = bottom_ - 1; y >= kTop; --y) reach[size_t(y)] = std::min(reach[size_t(y)], reach[size_t(y + 1)] + slope);
        int cur = std::clamp(int(std::lround(Player1.PosY)), kTop, bottom_);
        const int step = 48;
        int bestY = cur;
        double best = 1e30;
        for (int y = std::max(kTop, cur - step); y <= std::min(bottom_, cur + step); ++y) {
            double c = near_[size_t(y)] * 2 + reach[size_t(y)] + std::fabs(y - cur) * 0.05;
            if (c < best) best = c, bestY = y;
        }
        bool beam = BeamWanted(shipX, cur);
        if (beam) ++beams, beamCooldown_ = 40, bestY = cur;
        input_test_mouse(int(shipX), bestY, beam ? 3 : 1);
    }
};

Pilot* g_pilot = nullptr;
void PilotTick() { g_pilot->Tick(); }

}  // namespace

TEST(Campaign, AutopilotPlaysTheFourStagesAndBeatsEveryBoss) {
    auto wall = std::chrono::steady_clock::now();
    ScratchDir dir;
    dir.LinkGameData();
    // No leaderboard server listens on this loopback address.
    WriteWhole(dir.path / "Brindlewake.inf",
               ConfigText({"campaign", "1280", "720", "32", "0", "0", "Stages\\Stage1.txt", "0", "EDITME",
                           "127.0.0.61"}));
    rtl_test_init(dir.path.string());
    rtl::settings().has_seed = true;
    // Another seed for a run by hand: BW2_CAMPAIGN_SEED=n.
    const char* seed = std::getenv("BW2_CAMPAIGN_SEED");
    rtl::settings().seed = seed ? std::strtoull(seed, nullptr, 10) : kSeed;
    rtl::settings().frames = kMaxFrames;
    ClearRecords();

    Pilot pilot;
    g_pilot = &pilot;
    int timer = timer_new();
    timer_set_handler(timer, 1.0 / 60, PilotTick);
    timer_control(timer, TIMER_ON);

    bool over = false;
    int endStatus = 0;
    try {
        GameMain();
    } catch (const CampaignOver&) {
        over = true;
    } catch (const rtl_program_end& e) {
        endStatus = e.status;
    }
    rtl::settings().frames = -1;
    g_pilot = nullptr;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();

    // How often the pilot had to top up the lives: printed on every run.
    std::printf("[ campaign ] %ld frames (%.1f minutes of play) in %.1f s; title screen %s; %d deaths, "
                "%d lives topped up, %d special beams\n",
                pilot.frames, pilot.frames / 3600.0, seconds, pilot.titleSeen ? "passed" : "not shown", pilot.deaths,
                pilot.lifeTopUps, pilot.beams);
    RecordProperty("lives_topped_up", pilot.lifeTopUps);
    RecordProperty("deaths", pilot.deaths);
    for (int n = 1; n <= 4; ++n) {
        const BossLog& b = pilot.bosses[size_t(n)];
        std::printf("[ campaign ] Boss%d: %d fight(s), %d ended by a respawn, %s\n", n, b.fights, b.cleared,
                    b.died ? "died by its death steps" : "not beaten");
    }
    EXPECT_TRUE(over) << "the game ended otherwise, status " << endStatus << " at frame " << pilot.frames;
    EXPECT_TRUE(pilot.titleSeen);
    EXPECT_FALSE(fs::exists(dir.path / "Error.txt")) << ReadWhole(dir.path / "Error.txt");
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE("Boss" + std::to_string(n));
        const BossLog& b = pilot.bosses[size_t(n)];
        EXPECT_TRUE(b.died);
        EXPECT_TRUE(b.tuneAtStart);
        EXPECT_TRUE(b.tuneHeld);
        EXPECT_TRUE(b.tuneAfter);
    }
    EXPECT_TRUE(pilot.gameComplete);
    EXPECT_TRUE(pilot.completeAfterBoss4);
}
