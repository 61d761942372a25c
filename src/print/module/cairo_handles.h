// What both of the module's cairo writers hold: cairo's handles, each
// destroyed with its own function when it goes, and the program's byte sink
// as a cairo write function.
#pragma once

#include <memory>

#include <cairo.h>

#include "print/module/print_module_abi.h"

namespace caelomap::print_module {

struct SurfaceDestroy {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDestroy {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDestroy>;
using Context = std::unique_ptr<cairo_t, ContextDestroy>;

struct Sink {
    CaelomapPdfSink write;
    void* closure;
};

// cairo's write function over a Sink.
inline cairo_status_t writeToSink(void* closure, const unsigned char* data, unsigned int length) {
    const auto* sink = static_cast<const Sink*>(closure);
    return sink->write(sink->closure, data, length) != 0 ? CAIRO_STATUS_SUCCESS
                                                         : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace caelomap::print_module
