#include "CartoonFace.h"

#include <cmath>

namespace art {

void cartoonFace(Painter& p, double cx, double cy, const Face& f) {
    cairo_t* cr = p.cr();
    // Shoulders.
    p.roundedRect(cx - 95, cy + 85, 190, 120, 50);
    p.fillVertical(shade(hex(f.shirt), 0.15), shade(hex(f.shirt), -0.3), cy + 85, cy + 205);
    cairo_new_path(cr);
    // Hair behind the head.
    if (f.hairStyle == 3) {
        p.roundedRect(cx - 78, cy - 70, 156, 170, 60);
        p.fill(hex(f.hair));
        cairo_new_path(cr);
    }
    p.ellipse(cx, cy, 68, 80);
    p.fillRadial(shade(hex(f.skin), 0.2), shade(hex(f.skin), -0.15), cx - 15, cy - 20, 100);
    p.stroke(shade(hex(f.skin), -0.5), 2);
    switch (f.hairStyle) {
        case 0:
            for (int i = 0; i < 7; ++i) {
                const double x = cx - 55 + i * 18;
                cairo_move_to(cr, x - 10, cy - 55);
                cairo_line_to(cr, x, cy - 100 + (i % 2) * 12);
                cairo_line_to(cr, x + 10, cy - 55);
            }
            p.fill(hex(f.hair));
            break;
        case 1:
            p.ellipse(cx + 5, cy - 80, 14, 9);
            p.fill(hex(f.hair));
            break;
        case 2:
            for (int i = 0; i < 6; ++i) p.ellipse(cx - 50 + i * 20, cy - 70 + (i % 2) * 6, 16, 16);
            p.fill(hex(f.hair));
            break;
        case 3:
            p.ellipse(cx, cy - 62, 66, 26);
            p.fill(hex(f.hair));
            break;
        default:
            p.roundedRect(cx - 10, cy - 112, 20, 52, 8);
            p.fill(hex(f.hair));
            break;
    }
    cairo_new_path(cr);
    // Eyes, nose, mouth.
    for (double ex : {cx - 25, cx + 25}) {
        p.ellipse(ex, cy - 10, 13, f.happy ? 13 : 9);
        p.fill(hex(0xffffff));
        p.stroke(hex(0x333333), 1.5);
        p.ellipse(f.happy ? ex : ex + 4, f.happy ? cy - 10 : cy - 6, 5, 5);
        p.fill(hex(0x222222));
        cairo_new_path(cr);
        if (!f.happy) {  // droopy lids
            cairo_rectangle(cr, ex - 14, cy - 22, 28, 10);
            p.fill(shade(hex(f.skin), -0.1));
            cairo_new_path(cr);
        }
    }
    p.ellipse(cx, cy + 14, 9, 12);
    p.fill(f.happy ? shade(hex(f.skin), -0.15) : hex(0xe86a6a));
    cairo_new_path(cr);
    if (f.happy) {
        cairo_arc(cr, cx, cy + 28, 28, 0.15 * M_PI, 0.85 * M_PI);
        p.stroke(hex(0x7a2020), 4);
    } else {
        cairo_move_to(cr, cx - 24, cy + 48);
        cairo_curve_to(cr, cx - 8, cy + 38, cx + 8, cy + 56, cx + 24, cy + 44);
        p.stroke(hex(0x7a2020), 4);
        p.ellipse(cx + 16, cy + 52, 7, 9);  // tongue
        p.fill(hex(0xff7f9a));
        cairo_new_path(cr);
    }
}

}  // namespace art
