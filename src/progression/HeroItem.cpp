/*
 * Writes a hero record as JSON, with null for a missing catalogue link.
 */
#include "progression/HeroItem.h"

void to_json(eng::Json& j, const HeroItem& h) {
    j = eng::Json{{"heroDbLink", h.heroDbLink ? eng::Json(*h.heroDbLink) : eng::Json(nullptr)},
                  {"choosed", h.choosed},
                  {"purchased", h.purchased}};
}
