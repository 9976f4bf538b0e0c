#include "core/docform.h"

#include "platform/error.h"

namespace {
DocForm* g_activeForm = nullptr;

[[noreturn]] void NoSuchMember() { throw AppError::FromNumber(ErrNo::NoSuchMember); }
}  // namespace

DocForm* ActiveForm() { return g_activeForm; }
void SetActiveForm(DocForm* form) { g_activeForm = form; }

bool DocForm::TreeChangeTextView() { NoSuchMember(); }
bool DocForm::TreeChangeTextViewS() { NoSuchMember(); }
