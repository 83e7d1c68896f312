/*
 * Writes a level row as a JSON object, with each field of Level under its own member name; it does
 * not read rows back.
 */
#include "data/Level.h"

void to_json(eng::Json& j, const Level& l) {
    j = eng::Json{{"chapterId", l.chapterId},
                  {"name", l.name},
                  {"healthCoeff", l.healthCoeff},
                  {"dmgCoeff", l.dmgCoeff},
                  {"healthKitLastMob", l.healthKitLastMob},
                  {"boss", l.boss},
                  {"useInAdventures", l.useInAdventures},
                  {"starterDodge", l.starterDodge}};
}
