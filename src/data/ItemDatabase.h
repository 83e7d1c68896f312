#pragma once
// The catalogue: item templates, heroes, chapters and skill plates, loaded from content/catalogue.json
// when the component is created. One live instance is reached through ItemDatabase::Instance; a second
// one destroys its own object. The authored lists never change after loading; only the derived lists
// (allItems, allWeapons, ...) are built here.
#include <stdexcept>
#include <string>
#include <vector>

#include "data/ChapterDataScriptAble.h"
#include "data/CharacterDataScriptAble.h"
#include "data/InvItemDataScriptAble.h"
#include "data/SkillPlateItemScriptAble.h"
#include "engine/core/Component.h"

namespace eng {
class Scene;
}

/// A catalogue file that cannot be used; the message names the file, the entry and the field.
struct CatalogueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ItemDatabase : public eng::Component {
public:
    /// The one live database, or null before the start scene created it.
    static inline ItemDatabase* Instance = nullptr;

    static inline const std::vector<std::string> itemsTypes{"weapon", "armor", "accessory"};
    static inline const std::vector<std::string> gradesTypes{"gray", "green", "blue", "purple", "orange"};
    static inline const std::vector<std::string> weaponsTypes{"automat", "pistol", "snipe", "shotgun"};
    static inline const std::vector<std::string> armorsTypes{"head", "body", "legs", "shoes"};
    static inline const std::vector<std::string> accessoriesTypes{"filler", "accessory", "parts"};
    /// Every child type a catalogue entry may have.
    static inline const std::vector<std::string> childTypes{"automat", "pistol",    "snipe", "shotgun",
                                                            "filler",  "accessory", "head",  "body",
                                                            "legs",    "shoes",     "parts", "custom"};

    /// Catalogue file to load; empty means catalogue.json in the content directory.
    static inline std::string cataloguePath;

    // Authored templates by child type, in catalogue order.
    std::vector<InvItemRef> automat, pistol, snipe, shotgun, filler, accessory, head, body, legs, shoes,
        parts, custom;
    std::vector<CharacterRef> characters;  ///< In display order.
    std::vector<ChapterRef> chapters;
    std::vector<SkillPlateRef> skillPlates;  ///< In display order.

    // Derived on creation.
    std::vector<InvItemRef> allItems;    ///< Every equipment template (no parts, no custom).
    std::vector<InvItemRef> allWeapons;  ///< automat, snipe, shotgun: random drops never give a pistol.
    std::vector<InvItemRef> allArmors;
    std::vector<InvItemRef> allAccessories;  ///< filler and accessory.

    ItemDatabase() = default;
    ~ItemDatabase() override;

    /// Creates a database on a new object of `scene` that survives scene loads, and returns it.
    static ItemDatabase& Create(eng::Scene& scene);
    /// The live database. The start scene normally creates it; a caller that needs it earlier (the console,
    /// tools) gets one created in the running engine's scene. Throws std::logic_error without an engine.
    static ItemDatabase& Get();

    /// Replaces the authored lists with the file's and rebuilds the derived lists. Throws CatalogueError.
    void LoadCatalogue(const std::string& path);
    /// Same for catalogue JSON already in memory; `source` names it in error messages.
    void LoadCatalogueJson(const eng::Json& doc, const std::string& source);
    /// The file Awake loads: cataloguePath, else catalogue.json in the content directory.
    static std::string DefaultCataloguePath();

    /// The first template of allItems with this id, or null.
    InvItemRef GetItemById(int id) const;
    /// "weapon", "armor" or "accessory" ("parts" counts as accessory); empty for anything else.
    static std::string GetItemParentType(const std::string& childType);
    /// A parent type from a roll r in [0, 100]: below 25 weapon, above 71 accessory, else armor.
    static std::string GetRandomItemParentType();
    static std::string ParentTypeForRoll(float r);
    /// A uniformly chosen template of a parent type (automats only when forceAutomat); null for other types.
    InvItemRef GetRandomItemByType(const std::string& type, bool forceAutomat) const;
    /// The crafting-part template (first of parts, id 28).
    InvItemRef GetPartsItem() const;
    /// The gold display entry (first of custom).
    InvItemRef GetGoldItem() const;
    /// The crystals display entry (second of custom).
    InvItemRef GetCrystalsItem() const;

    const std::vector<ChapterRef>& Chapters() const { return chapters; }
    const std::vector<CharacterRef>& Characters() const { return characters; }
    const std::vector<SkillPlateRef>& SkillPlates() const { return skillPlates; }

    /// The duplicate-id report of the debug build, one line per entry; also written to the debug log.
    std::vector<std::string> ValidateIds() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void BuildDerivedLists();
    std::vector<InvItemRef>* ListForType(const std::string& childType);
};
