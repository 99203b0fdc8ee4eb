// Reports of misuse on standard error, each kind at most once per
// function so that a loop of bad calls does not flood the output.
#pragma once

namespace gdi_internal {

// "gdi: <function>: invalid handle".
void ReportInvalidHandle(const char* function);
// "gdi: <function>: <problem>".
void ReportOnce(const char* function, const char* problem);
void ForgetReports();

}  // namespace gdi_internal
