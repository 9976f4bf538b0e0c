/*
 * Holds the panel texts and tells listeners of each write by a signal; panel n lies at index n -
 * 1.
 */
#include "platform/statusbar.h"

#include "platform/error.h"

StatusBarModel::StatusBarModel(int panels, QObject* parent) : QObject(parent), m_text(panels) {}

QString StatusBarModel::PanelText(int panel) const
{
    if (panel < 1 || panel > m_text.size())
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    return m_text[panel - 1];
}

void StatusBarModel::SetPanelText(int panel, const QString& text)
{
    if (panel < 1 || panel > m_text.size())
        throw AppError::FromNumber(ErrNo::InvalidPropertyValue);
    m_text[panel - 1] = text;
    // Sent after the text is stored, so a slot that reads PanelText gets the new one; an unchanged
    // text is signalled too.
    emit PanelChanged(panel, text);
}

void StatusBarModel::Clear()
{
    // Goes through SetPanelText so that listeners hear of each panel.
    for (int i = 1; i <= m_text.size(); ++i)
        SetPanelText(i, QString());
}

StatusBarModel& StatusBar1()
{
    static StatusBarModel model(2);
    return model;
}
