/*
 * Keeps the active document window as one program-wide, non-owning pointer.
 */
#include "core/docform.h"

namespace {
DocForm* g_activeForm = nullptr;
}  // namespace

DocForm* ActiveForm() { return g_activeForm; }
void SetActiveForm(DocForm* form) { g_activeForm = form; }
