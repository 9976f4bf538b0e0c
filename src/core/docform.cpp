#include "core/docform.h"

#include "platform/error.h"

namespace {
DocForm* g_activeForm = nullptr;

[[noreturn]] void NoSuchMember() { throw AppError::FromNumber(ErrNo::NoSuchMember); }
}  // namespace

DocForm* ActiveForm() { return g_activeForm; }
void SetActiveForm(DocForm* form) { g_activeForm = form; }

void DocForm::SelectTab(const QString&) { NoSuchMember(); }
bool DocForm::TreeChangeTextView() { NoSuchMember(); }
void DocForm::SetTreeXMLColor() { NoSuchMember(); }
bool DocForm::HaveElementNodeAtXMLRootLevel() { NoSuchMember(); }
bool DocForm::SaveXMLFile(bool) { NoSuchMember(); }
bool DocForm::ValidateSchema(const QString&, const QStringList&) { NoSuchMember(); }
void DocForm::SetmsPrefix(const QString&) { NoSuchMember(); }
QString DocForm::GetmsPrefix() const { NoSuchMember(); }
