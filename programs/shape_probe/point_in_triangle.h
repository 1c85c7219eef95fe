// The point-in-triangle test of shape_probe, on its own so that it can be
// tried on a table of points.
//
// Licence: zlib (LICENSE): copy it, change it, use it in programs of your own.
#ifndef POINT_IN_TRIANGLE_H
#define POINT_IN_TRIANGLE_H

// Is the point (mx, my) inside the triangle (x1, y1), (x2, y2), (x3, y3), or
// on one of its edges?
//
// Each edge value is the cross product of an edge with the vector from the
// edge's first vertex to the point. Its sign tells on which side of the edge
// the point lies; 0 means on the edge's line. A point is inside when it lies
// on the same side of all three edges. Which side that is depends on the
// order of the vertices: with y growing downwards, all three values are
// <= 0 when the vertices run counter-clockwise on screen, and all >= 0 when
// they run clockwise. Both orders are triangles, so both signs count.
inline bool point_in_triangle(int mx, int my, int x1, int y1, int x2, int y2, int x3, int y3)
{
    int edge_12 = (x2 - x1) * (my - y1) - (y2 - y1) * (mx - x1);
    int edge_23 = (x3 - x2) * (my - y2) - (y3 - y2) * (mx - x2);
    int edge_31 = (x1 - x3) * (my - y3) - (y1 - y3) * (mx - x3);
    bool all_negative_or_zero = edge_12 <= 0 && edge_23 <= 0 && edge_31 <= 0;
    bool all_positive_or_zero = edge_12 >= 0 && edge_23 >= 0 && edge_31 >= 0;
    return all_negative_or_zero || all_positive_or_zero;
}

#endif
