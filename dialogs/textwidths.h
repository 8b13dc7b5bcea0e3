// The advance widths of the text fonts: how far each character moves the next one, in cm at
// 100 %. The text window lays lines out with them, and the library generator fits each glyph
// into its advance, so the two always agree. Plain data, no form library.
#pragma once

// The advance of character `c` (a code point) in font byte `font` (its low byte: the font code,
// with or without the routed bits 64 and 128): the Outline table for code 0, Verdana for 1,
// Arial times 1.14387 for 2; 3.65 for a character a table does not list, for every character
// outside 32 to 126, and for every other font.
double GlyphAdvanceCm(char32_t c, int font);
