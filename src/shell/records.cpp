// Storage of the global records; every field starts at 0 before start-up.
#include "shell/records.h"

// As a global it is zeroed before any code runs, so flags such as LeaderboardLoaded read as off
// until something sets them.
GameState Game;
PlayerState Player1;
PointerRect ClipRect{};

Int16 CollisionDetector, SpecialActive, HudStep, LastGroundSlot, TriggerFlag, GameNumber;
int32_t ServerHandle = 0;
std::string ServerAddress;
Int16 BeamRunning;

// Init creates these images. Until it does, FrameImage is 0, which is how ErrorDump knows that
// there is no picture to print its message on.
int32_t TextLayer, ScreenImage, SpriteLayer, StarLayer, FrameImage, CollisionLayer,
    LeaderboardLayer;
int ScriptTimer, RespawnTimer, FireTimer, TitleTimer;

// The bounds are inclusive, so each sprite table has one entry more than its limit: MAX_SPRITES of
// 100 gives entries 0 to 100. The bounds here must match the declarations in the header.
Table<ActiveSprite, 0, MAX_SPRITES> ActiveSprites;
Table<GroundSprite, 0, MAX_GROUND> GroundSprites;
Table<PowerUpSprite, 0, MAX_POWERUPS> PowerUpSprites;
Table<ProjectileSprite, 0, MAX_PROJECTILES> ProjectileSprites;
Table<LaserSprite, 0, MAX_LASERS> LaserSprites;

// Holds three depth layers of 15 stars in entries 1 to 45; FillStars and MoveStars leave entry 0
// alone.
Table<Star, 0, 45> Stars;
Table<LeaderboardEntry, 0, 20> Leaderboard;
Table<int32_t, 0, Effect::Count> Sounds;
int32_t IntroMusic, LevelMusic, BossMusic;

Table<int32_t, 0, 3> AsteroidImages;
Table<int32_t, 0, 4> BallImages;
int32_t Boss1Image;
Table<int32_t, 0, 3> Boss2Images;
Table<int32_t, 0, 4> Boss3Images;
Table<int32_t, 0, 3> Boss4Images;
int32_t LaserImage;
Table<int32_t, 0, 4> Health1Images;
Table<int32_t, 0, 4> Health5Images;
Table<int32_t, 0, 4> SpeedImages;
Table<int32_t, 0, 4> SpecialPickupImages;
Table<int32_t, 0, 4> LifeImages;
Table<int32_t, 0, 17> SpecialBeamImages;
Table<int32_t, 0, 7> Laser3Images;
int32_t Laser4Image;
Table<int32_t, 0, 10> LightningImages;
Table<int32_t, 0, 8> ShipImages;
Table<int32_t, 0, 14> Explosion1Images;
Table<int32_t, 0, 6> Explosion2Images;
Table<int32_t, 0, 10> TeleportImages;
Table<int32_t, 0, 8> ShrapImages;
Table<int32_t, 0, 3> StarImages;
Table<int32_t, 0, 4> FlameImages;
Table<int32_t, 0, 7> PlayerImages;
Table<int32_t, 0, 12> TileImages;
