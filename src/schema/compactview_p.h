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

// The compact view in command, with the part in use (CompactPart).
inline void SetCodes(frmSXMLEdit& form, int16_t part)
{
    form.miPopupContext = PopupContext::kCompact;
    form.miCVPopupContext = part;
}

inline int16_t Part(const frmSXMLEdit& form) { return form.miCVPopupContext; }

}  // namespace compact
