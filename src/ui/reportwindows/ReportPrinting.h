#pragma once

#include <functional>

class QPrinter;
struct RecordedReport;

// The title of every print job, as the spooler lists it.
inline constexpr char kPrintJobTitle[] = "ReportPrinter Report";

// Sends the recorded pages to the printer: A4 in the report's orientation, positions taken from
// the paper's edge (the full page, no margins, no scaling). `pageStarted` hears each page number
// before it is drawn. Throws a CommandError when the printer cannot be opened.
void printRecordedReport(const RecordedReport& report, QPrinter& printer,
                         const std::function<void(int page)>& pageStarted = {});
