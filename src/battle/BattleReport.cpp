/*
 * Turns a battle report into one JSON object, storing the listed fields under their own names, so
 * a renamed key here changes what readers of the output must look up.
 */
#include "battle/SceneDirector.h"

void to_json(eng::Json& j, const BattleReport& r) {
    j = eng::Json{{"level", r.level},
                  {"screen", r.screen},
                  {"won", r.won},
                  {"playMode", r.playMode},
                  {"kills", r.kills},
                  {"goldReceived", r.goldReceived},
                  {"itemsReceived", r.itemsReceived},
                  {"partsReceived", r.partsReceived},
                  {"heroHealth", r.heroHealth},
                  {"gameSeconds", r.gameSeconds},
                  {"frames", r.frames}};
}
