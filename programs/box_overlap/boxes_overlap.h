// The overlap test of box_overlap, on its own so that it can be tried on a
// table of positions.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#ifndef BOXES_OVERLAP_H
#define BOXES_OVERLAP_H

// Does a square of side `side` with its top-left corner at (x, y) overlap
// the rectangle of size w x h at (rect_x, rect_y)? Two boxes are apart when
// one lies wholly to the right of, to the left of, below or above the other;
// otherwise they overlap. The tests are strict, so boxes whose edges just
// touch count as overlapping.
inline bool boxes_overlap(int x, int y, int side, int rect_x, int rect_y, int w, int h)
{
    if (x > rect_x + w) // starts right of the rectangle's right edge
        return false;
    if (x + side < rect_x) // ends left of its left edge
        return false;
    if (y > rect_y + h) // starts below its bottom edge
        return false;
    if (y + side < rect_y) // ends above its top edge
        return false;
    return true;
}

#endif
