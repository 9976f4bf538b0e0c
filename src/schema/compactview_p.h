#pragma once
// What the compact view's sources share: the view codes its events and
// commands set. (Its list's rows carry the kind of node they show as their
// small icon, as every node list's do.)

#include "docwindow/frmxmledit.h"
#include "platform/listcontrol.h"

#include <QString>

namespace compact {

// The compact view in command, with the part in use (CompactPart).
inline void SetCodes(frmSXMLEdit& form, int16_t part)
{
    form.miPopupContext = PopupContext::kCompact;
    form.miCVPopupContext = part;
}

inline int16_t Part(const frmSXMLEdit& form) { return form.miCVPopupContext; }

}  // namespace compact
