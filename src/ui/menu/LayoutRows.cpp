/*
 * Turns a JSON list of pairs into child objects of one parent, checking each pair before its row
 * is created, and passes each finished row to a callback.
 */
#include "ui/menu/LayoutRows.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "ui/UiLayout.h"

void LayoutRows::Build(eng::GameObject& parent, const eng::Json& rows, const std::string& rowLayout,
                       const std::string& captionWidget,
                       const std::function<void(const std::string&, eng::GameObject&)>& each) {
    if (!rows.is_array()) throw LayoutError(rowLayout + ": the rows are not a list");
    for (const eng::Json& entry : rows) {
        // A bad entry stops the build here, but the rows made for the entries before it stay under
        // parent.
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() || !entry[1].is_string())
            throw LayoutError(rowLayout + ": a row is [widget name, caption]");
        const std::string name = entry[0].get<std::string>();
        eng::GameObject& row = parent.scene().CreateObject(name, &parent.transform());
        UiLayout layout(row, rowLayout);
        layout.TextOf(captionWidget).text = entry[1].get<std::string>();
        each(name, row);
    }
}
