#pragma once

#include <cairo.h>

#include "Draw.h"

namespace assetgen {

// Drawings shared between families (shop thumbnails, icons, the contact sheet).

// Die `design` (1..10) as a rounded cube centred on (cx, cy), turned by the three angles
// (radians); `scale` is half the cube's edge in user units.
void DrawDieCube(cairo_t* cr, int design, double cx, double cy, double scale, double ax, double ay,
                 double az);

// Pin `design` (1..20) of `seat` (1..4) filling a square of `size` at the origin.
void DrawPin(cairo_t* cr, int design, int seat, double size);

// Board `design` (1..30) filling a square of `size` at the origin.
void DrawBoard(cairo_t* cr, int design, double size);

// Background `design` (1..18) filling w x h at the origin.
void DrawClub(cairo_t* cr, int design, double w, double h);

// Badges filling a square of `size` at the origin.
void DrawTrophy(cairo_t* cr, double size);
void DrawCoin(cairo_t* cr, double size);
void DrawCrown(cairo_t* cr, double size);
void DrawStarBadge(cairo_t* cr, double size);
void DrawBoltBadge(cairo_t* cr, double size);

// A glossy round button face of radius r centred on (cx, cy).
void DrawRoundButton(cairo_t* cr, double cx, double cy, double r, Rgb color);

}  // namespace assetgen
