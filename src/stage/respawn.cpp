// Death and respawn: the pause after a death, then a life taken and the
// stage started again from the beginning of its script.
#include "stage/stage.h"

#include "shell/records.h"
#include "shell/shell.h"
#include "sprites/sprites.h"

void StartRespawnDelay() {
    timer_control(ScriptTimer, TIMER_OFF);
    timer_control(FireTimer, TIMER_OFF);
    timer_control(RespawnTimer, TIMER_ON);
}

void RespawnPlayer() {
    timer_control(RespawnTimer, TIMER_OFF);
    Player1.Lives = Player1.Lives - 1;
    if (Player1.Lives == -1) GameOver();
    FadeOut();
    image_set_dest(SpriteLayer);
    screen_clear();
    image_set_dest(ScreenImage);
    file_seek(1, 1);
    KillAllSprites();
    GetReady();
    LoadStageHeader();
    ResetPlayer();
    Game.SpawnLock = 0;
    file_input_text(1);  // one line later than a stage start
    timer_delay(6);
    FadeOut();
    timer_control(ScriptTimer, TIMER_ON);
}
