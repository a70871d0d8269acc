// Start-up sequence, the configuration file and the loading screen.
#include "leaderboard/leaderboard.h"
#include "shell/records.h"
#include "shell/shell.h"
#include "sprites/sprites.h"

#include <cmath>

namespace {

// Read by StartUp and written by SaveSettings. Both go through the same ten fields in the same
// order, so a field added to one has to be added at the same place in the other.
const char* const ConfigFile = "Brindlewake.inf";

// A text the field reader would split at a comma or take as a quoted field
// is written in quotes. A quoted field ends at the next quote, so quotes
// inside it cannot be kept; they are left out rather than let the field run
// on into the following lines.
std::string ConfigText(const std::string& text) {
    // A plain name such as Ann is written as it is, while Ann, B needs quotes because the reader
    // would otherwise end the field after Ann.
    bool comma = text.find(',') != std::string::npos;
    // Blanks before the first character are skipped, so a quote that follows some spaces still
    // counts as a leading one. A quote further inside a text without commas, as in 5"x, does no
    // harm and is kept.
    size_t first = text.find_first_not_of(" \t");
    bool leadingQuote = first != std::string::npos && text[first] == '"';
    if (!comma && !leadingQuote) return text;
    std::string quoted = "\"";
    // For example, say "hi", you is written as "say hi, you".
    for (char ch : text)
        if (ch != '"') quoted += ch;
    return quoted + "\"";
}

std::string ConfigNumber(Int16 value) { return Str(value) + " "; }

}  // namespace

// StartUp runs before MainFlow installs the error handler, so errors in the start-up sequence are
// not served by ErrorDump.
void GameMain() {
    StartUp();
    MainFlow();
}

void StartUp() {
    screen_set_icon(0);
    // Removes the report of an earlier run, so that one found afterwards belongs to this run.
    if (file_exists("Error.txt")) file_delete("Error.txt");

    // The limits must be set before the loops below, which use them as bounds and clear the tables
    // from 0 up to and including the limit.
    Game.MaxSprites = MAX_SPRITES;
    Game.MaxGround = MAX_GROUND;
    Game.MaxPowerUps = MAX_POWERUPS;
    Game.MaxLasers = MAX_LASERS;
    Game.MaxProjectiles = MAX_PROJECTILES;
    for (int i = 0; i <= Game.MaxSprites; i++) ActiveSprites(i) = ActiveSprite{};
    for (int i = 0; i <= Game.MaxGround; i++) GroundSprites(i) = GroundSprite{};
    for (int i = 0; i <= Game.MaxPowerUps; i++) PowerUpSprites(i) = PowerUpSprite{};
    for (int i = 0; i <= Game.MaxLasers; i++) LaserSprites(i) = LaserSprite{};
    for (int i = 0; i <= Game.MaxProjectiles; i++) ProjectileSprites(i) = ProjectileSprite{};

    mouse_hide();
    screen_set_fullscreen(SCREEN_FULL_STRETCHED);
    rand_seed();

    file_open(ConfigFile, FILE_INPUT, 1);
    // The fields carry no names in the file, only their order tells them apart, so these reads
    // must not be rearranged.
    Game.Version = file_input_text(1);
    Game.ResX = file_input_int16(1);
    Game.ResY = file_input_int16(1);
    Game.ImageMode = file_input_int16(1);
    Game.FrameHeight = file_input_int16(1);
    Game.FrameWidth = file_input_int16(1);
    Game.StageFile = file_input_text(1);
    Game.DesignerMode = file_input_int16(1);
    Game.PlayerName = file_input_text(1);
    std::string server = file_input_text(1);
    file_close(1);

    screen_set_title("Brindlewake 2 " + Game.Version.str());

    ClipRect.Top = 0;
    ClipRect.Left = 0;
    // Both parts are widened to int before the addition, so the sum is not confined to the range
    // of an Int16.
    ClipRect.Bottom = int(Game.ResY) + int(Game.FrameHeight);
    ClipRect.Right = int(Game.ResX) + int(Game.FrameWidth);
    // With ResX 800 this is 800 / 8 = 100, less 40 is 60, divided by 4 is 15. DrawOverlay then
    // prints its texts at columns 15, 30, 45 and 60. Fractions are rounded down.
    HudStep = std::floor((Game.ResX / 8.0 - 40) / 4);

    Player1.MaxHealth = 20;
    Player1.FlameFrame = 1;
    Player1.Stage = 1;
    Player1.PodFrame = 1;
    Player1.PodSwing = -35;
    Player1.PodSwingDir = 0;

    Game.StarsOn = 1;
    Game.ShipsActive = 1;
    Game.ScrollSpeed = 1.0f;
    Game.SpeedRequested = 1.0f;
    Game.BackRock = 0;
    TriggerFlag = 0;

    // "EDITME" stands for a name the player has not filled in. Scores under it are not sent to the
    // leaderboard.
    if (Game.PlayerName.trimmed() != "EDITME") Game.LeaderboardActive = 1;
    // Confines the cursor to the rectangle, so all four of its sides have to be set by now.
    ClipCursor(&ClipRect);

    GameNumber = 1;
    ServerAddress = server;
}

// Needs the values StartUp has read: ResetPlayer, FillStars and the layers all use the resolution.
// The layers come before the loading steps, which report their progress on ScreenImage.
void Init() {
    SetupTimers();
    ResetPlayer();
    // Set here because ResetPlayer does not touch the lives.
    Player1.Lives = 3;
    FillStars();

    int w = Game.ResX, h = Game.ResY, mode = Game.ImageMode;
    // All layers have the same size, so ComposeFrame can lay them over each other without giving
    // coordinates.
    TextLayer = image_new(w, h, mode);
    ScreenImage = image_new(w, h, mode);
    SpriteLayer = image_new(w, h, mode);
    StarLayer = image_new(w, h, mode);
    FrameImage = image_new(w, h, mode);
    CollisionLayer = image_new(w, h, mode);
    LeaderboardLayer = image_new(w, h, mode);
    image_clear_color(image_color_rgb(0, 0, 0), LeaderboardLayer);

    // Selects the screen image for display and for printing, so the progress messages below are
    // visible while the loading goes on.
    screen_select(ScreenImage);
    image_set_dest(ScreenImage);

    screen_print("Brindlewake 2 " + Game.Version.str());
    screen_print("");
    screen_print("Init Complete..");
    screen_print("Loading Sprites..");
    LoadImages();
    screen_print("Loading Sounds..");
    LoadSounds();
    screen_print("Loading Music..");
    LoadMusic();
    screen_print("Contacting Scoreboard Server..");
    const ConnectResult connected = ConnectToServer();
    // Only ConnectLocked leads to a download. The other results just print a message and start-up
    // continues, so the game can be played without the server.
    if (connected == ConnectLocked) {
        screen_print("Connected to server.. Downloading current leaderboard..");
        if (DownloadLeaderboard()) {
            // Set only after a successful download, since ComposeFrame draws the board's layer on
            // every frame from then on.
            Game.LeaderboardLoaded = 1;
            Disconnect();
        } else {
            screen_print("Could not download leaderboard..");
        }
    } else if (connected == ConnectBanned) {
        screen_print("UserID Banned");
    } else {
        screen_print("Could not connect to server..");
    }
    screen_print("Done!");
}

// Writes the whole configuration anew from the current values, so StartUp must have read it first;
// otherwise empty fields would replace the player's settings. Texts go through ConfigText so that
// a comma in one cannot shift the fields after it.
void SaveSettings() {
    file_open(ConfigFile, FILE_OUTPUT, 1);
    file_print(1, ConfigText(Game.Version.str()));
    file_print(1, ConfigNumber(Game.ResX));
    file_print(1, ConfigNumber(Game.ResY));
    file_print(1, ConfigNumber(Game.ImageMode));
    file_print(1, ConfigNumber(Game.FrameHeight));
    file_print(1, ConfigNumber(Game.FrameWidth));
    file_print(1, ConfigText(Game.StageFile.str()));
    file_print(1, ConfigNumber(Game.DesignerMode));
    file_print(1, ConfigText(Game.PlayerName.str()));
    file_print(1, ConfigText(ServerAddress));
    file_close(1);
}
