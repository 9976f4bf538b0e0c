/*
 * Defines the program-wide start-up and settings values and puts them back to empty, zero or false
 * in one call. A value added here needs a line in ResetCoreGlobals too, or it outlives a reset.
 */
#include "core/globals.h"

bool gbDebug = false;
QString gsAppName;
QString gsAppPath;
QString gsCurrentFile;

QString gsEncoding;
int16_t giTreeNodeTextShowLength = 0;
int16_t giTreeToolTipShowLength = 0;
int16_t giUndoSteps = 0;
int32_t glSlashColor = 0;
int32_t glCommentColor = 0;
int32_t glGLColor = 0;
int32_t glEqualColor = 0;
QString gsTextName;
double gdTextSize = 0;

void ResetCoreGlobals()
{
    gbDebug = false;
    gsAppName.clear();
    gsAppPath.clear();
    gsCurrentFile.clear();
    gsEncoding.clear();
    giTreeNodeTextShowLength = 0;
    giTreeToolTipShowLength = 0;
    giUndoSteps = 0;
    glSlashColor = glCommentColor = glGLColor = glEqualColor = 0;
    gsTextName.clear();
    gdTextSize = 0;
}
