/*
 * Lists every cairo function the PDF device calls in one X-macro, and declares the table of
 * pointers that PdfCairo.cpp fills when the table is first asked for. The same list expands twice:
 * here into the members of CairoLibrary, and in Load into one resolve per name. Adding a name to
 * ZORPA_CAIRO_FUNCTIONS therefore adds both the pointer and its lookup. The cairo headers are
 * included only for their declarations, which give each pointer its exact type. Callers reach the
 * table through Cairo() and check loaded before they call through any member.
 */
#pragma once

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <string>

// The cairo functions the PDF device calls. cairo and the libraries it brings are loaded with the first file
// written, not at the program's start: linked, they cost the start some forty page faults.
#define ZORPA_CAIRO_FUNCTIONS(F)                                                                                       \
    F(cairo_clip)                                                                                                      \
    F(cairo_close_path)                                                                                                \
    F(cairo_create)                                                                                                    \
    F(cairo_curve_to)                                                                                                  \
    F(cairo_destroy)                                                                                                   \
    F(cairo_fill)                                                                                                      \
    F(cairo_fill_preserve)                                                                                             \
    F(cairo_font_face_destroy)                                                                                         \
    F(cairo_font_face_set_user_data)                                                                                   \
    F(cairo_font_face_status)                                                                                          \
    F(cairo_font_options_create)                                                                                       \
    F(cairo_font_options_destroy)                                                                                      \
    F(cairo_font_options_set_hint_metrics)                                                                             \
    F(cairo_font_options_set_hint_style)                                                                               \
    F(cairo_ft_font_face_create_for_ft_face)                                                                           \
    F(cairo_ft_font_face_set_synthesize)                                                                               \
    F(cairo_image_surface_create)                                                                                      \
    F(cairo_image_surface_get_data)                                                                                    \
    F(cairo_image_surface_get_stride)                                                                                  \
    F(cairo_line_to)                                                                                                   \
    F(cairo_matrix_invert)                                                                                             \
    F(cairo_move_to)                                                                                                   \
    F(cairo_new_path)                                                                                                  \
    F(cairo_paint_with_alpha)                                                                                          \
    F(cairo_pattern_add_color_stop_rgba)                                                                               \
    F(cairo_pattern_create_for_surface)                                                                                \
    F(cairo_pattern_create_linear)                                                                                     \
    F(cairo_pattern_create_radial)                                                                                     \
    F(cairo_pattern_destroy)                                                                                           \
    F(cairo_pattern_set_extend)                                                                                        \
    F(cairo_pattern_set_matrix)                                                                                        \
    F(cairo_pdf_surface_create_for_stream)                                                                             \
    F(cairo_pdf_surface_set_metadata)                                                                                  \
    F(cairo_rectangle)                                                                                                 \
    F(cairo_reset_clip)                                                                                                \
    F(cairo_restore)                                                                                                   \
    F(cairo_save)                                                                                                      \
    F(cairo_scale)                                                                                                     \
    F(cairo_set_dash)                                                                                                  \
    F(cairo_set_fill_rule)                                                                                             \
    F(cairo_set_font_face)                                                                                             \
    F(cairo_set_font_matrix)                                                                                           \
    F(cairo_set_font_options)                                                                                          \
    F(cairo_set_font_size)                                                                                             \
    F(cairo_set_line_cap)                                                                                              \
    F(cairo_set_line_join)                                                                                             \
    F(cairo_set_line_width)                                                                                            \
    F(cairo_set_matrix)                                                                                                \
    F(cairo_set_miter_limit)                                                                                           \
    F(cairo_set_source)                                                                                                \
    F(cairo_set_source_rgb)                                                                                            \
    F(cairo_set_source_rgba)                                                                                           \
    F(cairo_set_source_surface)                                                                                        \
    F(cairo_show_page)                                                                                                 \
    F(cairo_show_text_glyphs)                                                                                          \
    F(cairo_status)                                                                                                    \
    F(cairo_stroke)                                                                                                    \
    F(cairo_surface_destroy)                                                                                           \
    F(cairo_surface_finish)                                                                                            \
    F(cairo_surface_flush)                                                                                             \
    F(cairo_surface_mark_dirty)                                                                                        \
    F(cairo_surface_status)                                                                                            \
    F(cairo_transform)                                                                                                 \
    F(cairo_translate)

// Holds the resolved entry points, one member per name in ZORPA_CAIRO_FUNCTIONS, plus the outcome
// of loading. All members are set only when loaded is true. When the library fails to load, every
// pointer stays null. When one function is missing, the others may still be set while loaded is
// false, so a non-null member proves nothing by itself. The single instance is const and lasts
// until the program ends, so references taken from it stay valid and the table is never refilled.
struct CairoLibrary
{
// decltype(&::name) is the pointer type of the function as the cairo headers declare it. Each call
// through a member is therefore checked against the real signature, and the reinterpret_cast in
// Load converts to exactly that type. The leading :: names the global cairo function, not the
// member of the same name being declared. Every pointer starts as nullptr, and that value stays
// for names Load never reaches because the library did not load, or cannot resolve.
#define ZORPA_CAIRO_MEMBER(name) decltype(&::name) name = nullptr;
    // Expands to one member per listed function, in the order of the list. The helper macro is
    // undefined right afterwards, so its short name does not reach files that include this header.
    // A name in the list that the included cairo headers do not declare stops the build here,
    // because its decltype has nothing to refer to. A function the device needs but the list lacks
    // has no member, so it cannot be called through Cairo().
    ZORPA_CAIRO_FUNCTIONS(ZORPA_CAIRO_MEMBER)
#undef ZORPA_CAIRO_MEMBER
    bool loaded = false;
    // Why it is not, in Dutch, naming what is missing.
    std::string missing;
};

// Loaded once, by the first thread that asks; it stays for the program's run.
[[nodiscard]] const CairoLibrary& Cairo();
