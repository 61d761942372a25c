/*
 * Turns the program's current chart into a vector page and hands it on, either to the printer port
 * or as bytes written to a file. Both ways find the paper first, because the page is laid out for
 * it, and then build the page through chartPageRequest and makeChartPage. The printer's way
 * reports on the status line; the file's way returns its reason as text, and no value means
 * success.
 */
#include "chart_page/chart_page_output.h"

#include "core/colour_roles.h"
#include "core/program.h"
#include "furniture/coloured_text.h"
#include "furniture/status_line.h"
#include "platform/system/whole_file.h"
#include "print/print_module_client.h"
#include "print/printer_port.h"

namespace caelomap {
namespace {

constexpr const char* kChartPagePrinted = "Chart page printed";
constexpr const char* kFileForms = "a chart page is written as .pdf, .svg or .png";

}  // namespace

ChartPageRequest chartPageRequest(const Program& p, PaperSize paper) {
    ChartPageRequest request;
    request.paper = paper;
    request.style = p.chartPageStyle;
    request.moment = p.skyMoment;
    return request;
}

void printChartPage(Program& p) {
    const KeepAlive keepAlive = [&p] { p.screen.keepAlive(); };
    const VectorPage page = makeChartPage(p, chartPageRequest(p, p.printer.pagePaper(keepAlive)));
    const auto failure = p.printer.deliverPage(page, keepAlive);
    clearStatusLine(p);
    if (failure) {
        writeInColour(p, kMessageColour, failure->statusText);
        p.screen.beep();
        return;
    }
    writeInColour(p, kPlainColour, kChartPagePrinted);
}

std::optional<std::string> writeChartPageFile(const Program& p, const std::string& file) {
    // Settled first, so a name with an unknown extension is refused before a page is made or the
    // print module asked.
    const auto format = pageFileFormatFor(file);
    if (!format) return std::string(kFileForms);
    PrintModuleClient module;
    const PaperSize paper = paperForDestination(module.describeDestination([] {}).destination);
    const VectorPage page = makeChartPage(p, chartPageRequest(p, paper));
    std::string failure;
    const auto bytes =
        module.drawVectorPages({&page, 1}, *format, kChartPngPixelsPerPoint, failure);
    if (!bytes) return failure;
    if (!writeWholeFile(file, *bytes, failure)) return failure;
    return std::nullopt;
}

}  // namespace caelomap
