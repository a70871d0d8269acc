// The game's global records, scalars and tables. All live for the whole run
// and are touched only by the logic thread (main flow and timer handlers).
#pragma once

#include "shell/codes.h"
#include "shell/types.h"

#include <string>

// ------------------------------------------------------------ Game, Player1
struct GameState {
    // StartUp reads the resolution and image mode from the configuration file, and Init makes
    // every layer with them. A change to these fields later does not resize the existing images.
    Int16 ResX, ResY, ImageMode, SpawnLock;
    FixedText<10> Version;
    // MaxSprites and the other Max fields below are the highest usable indices, copied by StartUp
    // from the MAX constants. Raising one beyond its table's bound would send loops past the last
    // entry.
    Int16 LevelMusicLoaded, DesignerMode, TitleMode, MaxSprites;
    // A short note of what the program is doing, printed by the error report as "Sub Data".
    FixedText<30> SubData;
    Int16 MaxGround, GroundTexturesLoaded;
    FixedText<30> StageFile;
    Int16 MaxPowerUps, MaxProjectiles, MaxLasers, StarsOn, ShipsActive;
    // EaseScroll moves ScrollSpeed a little toward SpeedRequested each frame. Set only
    // SpeedRequested for a gradual change; set both, as ResetPlayer does, for an immediate one.
    float SpeedRequested = 0, ScrollSpeed = 0, BackRock = 0;
    // LeaderboardLoaded becomes 1 once Init has downloaded the board, and ComposeFrame draws it
    // only then. LeaderboardActive is separate: it decides whether GameOver may send in the
    // player's score.
    Int16 StageClock, LeaderboardLoaded, LeaderboardActive;
    FixedText<15> PlayerName;
    // Added to the resolution to get the lower right corner of ClipRect.
    Int16 FrameHeight, FrameWidth;
};
extern GameState Game;

struct PlayerState {
    // Steering keeps the ship at 5 to ResX across and 0 to ResY - 20 down. The stage exit and
    // designer mode place it outside those limits on purpose.
    float PosX = 0, PosY = 0;
    // ControlLock 1 makes PlayGame drop mouse events. LevelExit is 0 in play, 1 while the ship
    // flies out and 2 when the stage is to change; StageExit carries it from one to the next.
    Int16 Health, Frame, ControlLock, Stage, LevelExit, Wait;
    FixedText<25> SpawnData;
    // StageStartKills is the value Kills had when the stage began, so the difference between the
    // two is the kills of this stage.
    Int16 SpecialCharges, Lives, ShipDisabled, GameComplete, Dead, WeaponLevel,
        Kills, Score, StageStartKills, MaxHealth, FlameDelay, FlameFrame;
    float UpperPodY = 0, LowerPodY = 0;
    // PodFrame starts at 1 and PodSwing at -35, not at zero, so StartUp and ResetPlayer both set
    // them.
    Int16 PodFrame, PodDelay, PodSwing, PodSwingDir;
};
extern PlayerState Player1;

// Pointer rectangle, the layout of the desktop's RECT.
extern PointerRect ClipRect;

// ------------------------------------------------------------ shared scalars
extern Int16 CollisionDetector;
// 1 from the moment SteerShip fires the special beam; no other can be fired until it is back to 0.
extern Int16 SpecialActive;
// Column distance between the four HUD texts, worked out once by StartUp from the screen width.
extern Int16 HudStep;
extern Int16 LastGroundSlot;
extern Int16 TriggerFlag;
extern Int16 GameNumber;
extern int32_t ServerHandle;  // the leaderboard connection, 0 when none
extern std::string ServerAddress;
// 1 from a special beam's first pass until its last step (player shots).
extern Int16 BeamRunning;

// ------------------------------------------------------------ layers and timers
extern int32_t TextLayer, ScreenImage, SpriteLayer, StarLayer, FrameImage,
    CollisionLayer, LeaderboardLayer;
// SetupTimers gives these new numbers each time it runs, at start-up and after each game over, so
// read the variable when a timer is needed and do not keep a copy.
extern int ScriptTimer, RespawnTimer, FireTimer, TitleTimer;

// ------------------------------------------------------------ sprite records
struct ActiveSprite {
    Int16 Frame, FrameDelay, DelayCount;
    FixedText<5> Name;
    Int16 Size, Grow, Active, Mode, Loops, LoopCount;
    float PosX = 0, PosY = 0, SpeedX = 0, SpeedY = 0;
    Int16 Sound, CollideR, CollideG, CollideB, Health, Direction, Score;
};
// Has no Name field, unlike the other sprite records, so the report's ShortLine cannot print it.
struct GroundSprite {
    Int16 Active;
    float PosX = 0, PosY = 0;
    Int16 HalfHeight, Size, Health;
    float Speed = 0;
    Int16 Frame;
};
// The error report reads Name, PosX, PosY, Active and Frame of this type through a template, so
// renaming one of them breaks the build there.
struct PowerUpSprite {
    Int16 Frame, FrameDelay, DelayCount;
    FixedText<5> Name;
    Int16 Size, Active;
    float PosX = 0, PosY = 0, SpeedX = 0, SpeedY = 0;
    Int16 CollideR, CollideG, CollideB, Score;
};
// Printed by the same template as PowerUpSprite and bound to the same five field names.
struct ProjectileSprite {
    Int16 Frame, FrameDelay, DelayCount;
    FixedText<5> Name;
    Int16 Life, Size, Active;
    float PosX = 0, PosY = 0, SpeedX = 0, SpeedY = 0;
    Int16 Sound, CollideR, CollideG, CollideB;
};
// Lasers are the one sprite kind that the error report does not list.
struct LaserSprite {
    Int16 Frame, FrameDelay;
    FixedText<5> Name;
    Int16 DelayCount, Size, Active;
    float PosX = 0, PosY = 0, SpeedX = 0, SpeedY = 0;
    Int16 Sound;
};

// Highest indices of the sprite tables (the limits Game holds).
constexpr int MAX_SPRITES = 100, MAX_GROUND = 300, MAX_POWERUPS = 10,
              MAX_PROJECTILES = 100, MAX_LASERS = 50;
// Entry 0 exists in every sprite table. StartUp clears it with the rest, while the error report
// starts at 1.
extern Table<ActiveSprite, 0, MAX_SPRITES> ActiveSprites;
extern Table<GroundSprite, 0, MAX_GROUND> GroundSprites;
extern Table<PowerUpSprite, 0, MAX_POWERUPS> PowerUpSprites;
extern Table<ProjectileSprite, 0, MAX_PROJECTILES> ProjectileSprites;
extern Table<LaserSprite, 0, MAX_LASERS> LaserSprites;

// ------------------------------------------------------------ stars, board, sounds
struct Star {
    // Whole pixels, so MoveStars cannot store part of a pixel. Layer runs from 1, near and fast,
    // to 3, far and slow, and also selects the entry in StarImages.
    Int16 X, Y, Layer;
};
extern Table<Star, 0, 45> Stars;

struct LeaderboardEntry {
    Int16 Score;
    FixedText<15> Name;
};
// Entry 20 is the score a player has to beat: GameOver compares with it before it sends anything.
extern Table<LeaderboardEntry, 0, 20> Leaderboard;

extern Table<int32_t, 0, Effect::Count> Sounds;
// Like the picture handles below, these are 0 until the loading steps of Init have run.
extern int32_t IntroMusic, LevelMusic, BossMusic;

// ------------------------------------------------------------ picture tables
extern Table<int32_t, 0, 3> AsteroidImages;
extern Table<int32_t, 0, 4> BallImages;
extern int32_t Boss1Image;
extern Table<int32_t, 0, 3> Boss2Images;
extern Table<int32_t, 0, 4> Boss3Images;
extern Table<int32_t, 0, 3> Boss4Images;
extern int32_t LaserImage;
extern Table<int32_t, 0, 4> Health1Images;
extern Table<int32_t, 0, 4> Health5Images;
extern Table<int32_t, 0, 4> SpeedImages;
extern Table<int32_t, 0, 4> SpecialPickupImages;
extern Table<int32_t, 0, 4> LifeImages;
extern Table<int32_t, 0, 17> SpecialBeamImages;
extern Table<int32_t, 0, 7> Laser3Images;
extern int32_t Laser4Image;
extern Table<int32_t, 0, 10> LightningImages;
extern Table<int32_t, 0, 8> ShipImages;
extern Table<int32_t, 0, 14> Explosion1Images;
extern Table<int32_t, 0, 6> Explosion2Images;
extern Table<int32_t, 0, 10> TeleportImages;
extern Table<int32_t, 0, 8> ShrapImages;
// Indexed by the star's layer, 1 to 3. MoveStars stretches each picture to the box size of its
// layer.
extern Table<int32_t, 0, 3> StarImages;
extern Table<int32_t, 0, 4> FlameImages;
extern Table<int32_t, 0, 7> PlayerImages;
extern Table<int32_t, 0, 12> TileImages;
