#include "print/CupsPrinter.h"

namespace talvinor {

// Not built yet: no print queue is reached, so the printer is never ready.
struct CupsPrinter::Job {};
CupsPrinter::CupsPrinter() = default;
CupsPrinter::~CupsPrinter() = default;
void CupsPrinter::Begin(std::string_view) {}
std::optional<ErrorKind> CupsPrinter::Send(std::string_view, bool) { return ErrorKind::PrinterDeviceFault; }
void CupsPrinter::End() {}

} // namespace talvinor
