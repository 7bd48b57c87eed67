// lomek's icon, decoded from the PNG bytes of packaging/lomek.png that the
// build compiles in.
#include "app/window_icon.h"

namespace {

const guint8 kIconPng[] = {
#include "lomek_icon_png.inc"
};

}  // namespace

void SET_WINDOW_ICON(GtkWidget* window) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (loader == nullptr) return;
  bool ok = gdk_pixbuf_loader_write(loader, kIconPng, sizeof kIconPng, nullptr);
  ok = gdk_pixbuf_loader_close(loader, nullptr) && ok;
  GdkPixbuf* icon = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
  if (icon != nullptr) gtk_window_set_icon(GTK_WINDOW(window), icon);
  g_object_unref(loader);
}
