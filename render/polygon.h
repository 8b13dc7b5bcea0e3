// Measures of a polygon given as two parallel arrays of coordinates: the even-odd inside test, the
// signed area and the centroid. The 3D preview finds the inside of a face with the test; the area
// command reads the area and the centroid. The last vertex joins the first; nothing is stored.
#pragma once

// 1 when (px, py) lies inside the polygon of the n vertices x[s] .. x[s + n - 1] (even-odd rule,
// one ray toward +x, strict comparisons: of a boundary, the left and upper sides count as inside
// in screen terms). Fewer than three vertices enclose nothing: 0.
int PointWithinPolygon(int n, int s, const double* x, const double* y, double px, double py);

// The signed area of the first n vertices: positive when they run clockwise on the screen (y
// downward). Fewer than three vertices: 0.
double PolygonArea(int n, const double* x, const double* y);

// The centroid of the first n vertices. A polygon without area (fewer than three vertices, all
// on one line, or an area below 1e-12 of its squared extent) has the mean of its vertices, and
// no vertex at all the origin: never a NaN or an infinity from finite input.
double PolygonCentroidX(int n, const double* x, const double* y);
double PolygonCentroidY(int n, const double* x, const double* y);
