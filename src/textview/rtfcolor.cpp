#include "textview/rtfcolor.h"

#include "core/docform.h"
#include "core/errorreporter.h"
#include "core/globals.h"
#include "platform/textpane.h"

QString gsGLColorRTF;
QString gsSlashColorRTF;
QString gsEqualColorRTF;
QString gsCommentColorRTF;

QString ColorToRTF(int32_t colour)
{
    // The hexadecimal digits read BBGGRR once padded to six.
    const QString hex = QString::number(uint32_t(colour), 16).rightJustified(6, QLatin1Char('0'));
    const int blue = hex.mid(0, 2).toInt(nullptr, 16);
    const int green = hex.mid(2, 2).toInt(nullptr, 16);
    const int red = hex.mid(4, 2).toInt(nullptr, 16);
    return QStringLiteral("\\red%1\\green%2\\blue%3").arg(red).arg(green).arg(blue);
}

void SetRTFColorString()
{
    try {
        gsCommentColorRTF = ColorToRTF(glCommentColor);
        gsSlashColorRTF = ColorToRTF(glSlashColor);
        gsGLColorRTF = ColorToRTF(glGLColor);
        gsEqualColorRTF = ColorToRTF(glEqualColor);
        // The active document window takes the new font and colours; the
        // other windows keep theirs until they are recoloured or made anew.
        DocForm* form = ActiveForm();
        if (!form)
            return;
        form->bControlChange = true;
        try {
            for (TextPane* pane : {form->rtxtXML, form->rtxtXML2}) {
                if (!pane)
                    continue;
                pane->SetFontName(gsTextName);
                pane->SetFontSize(gdTextSize);
            }
            form->SetTreeXMLColor();
        } catch (...) {
            form->bControlChange = false;
            throw;
        }
        form->bControlChange = false;
    } catch (...) {
        ReportCurrentError(QStringLiteral("mXMLEdit.SetRTFColorString"));
    }
}

void ResetTextViewGlobals()
{
    gsGLColorRTF.clear();
    gsSlashColorRTF.clear();
    gsEqualColorRTF.clear();
    gsCommentColorRTF.clear();
}
