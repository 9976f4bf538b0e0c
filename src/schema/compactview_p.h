#pragma once
// What the compact view's sources share: the row kinds of its list, its
// attribute-row lookups, and the view codes its events and commands set.

#include "docwindow/frmxmledit.h"
#include "platform/listcontrol.h"

#include <QString>

namespace compact {

// A row's small icon: the node type of what it shows.
constexpr int16_t kElementRow = 1;
constexpr int16_t kAttributeRow = 2;
constexpr int16_t kTextRow = 3;
constexpr int16_t kInstructionRow = 7;
constexpr int16_t kCommentRow = 8;

// The compact view in command (view code 7), with the part in use: 1 the
// sample tree, 2 the list.
inline void SetCodes(DocWindow& form, int16_t part)
{
    form.miPopupContext = 7;
    if (auto* schema = dynamic_cast<frmSXMLEdit*>(&form))
        schema->miCVPopupContext = part;
}

inline int16_t Part(DocWindow& form)
{
    auto* schema = dynamic_cast<frmSXMLEdit*>(&form);
    return schema ? schema->miCVPopupContext : 0;
}

}  // namespace compact
