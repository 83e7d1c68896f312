#pragma once
// An item template of the catalogue. Entries are authored content and never change at run time: the
// catalogue hands them out as shared pointers to const, so items keep their template alive.
#include <memory>
#include <string>

#include "engine/base/Json.h"

class InvItemDataScriptAble {
public:
    int id = 0;              ///< Unique across all item templates; saved inventory refers to it.
    std::string type;        ///< Child type ("automat", ..., "parts", "custom").
    std::string name;        ///< Display name; "_" joins words the game shows capitalised.
    std::string mainSprite;  ///< Picture key of the icon.

    int Id() const { return id; }
    const std::string& Type() const { return type; }
    const std::string& Name() const { return name; }
    const std::string& MainSprite() const { return mainSprite; }
};

using InvItemRef = std::shared_ptr<const InvItemDataScriptAble>;

void to_json(eng::Json& j, const InvItemDataScriptAble& e);
