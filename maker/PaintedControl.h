// The drawn look of the maker's dialogs: light-grey surfaces, etched
// frames with captions, the logo, and check boxes whose tick is drawn with
// lines. Each element is an owner-drawn button of the dialog template;
// the dialog answers WM_DRAWITEM by choosing one drawing operation of a
// PaintedControl and its caption and state. The operations keep no state:
// they draw only from the DRAWITEMSTRUCT given (its itemState, hDC and
// rcItem) and the shared GrayPen and LogoBitmapHandle of the maker's
// state, so one object can draw several controls. Coordinates are relative
// to the control's top-left corner. Each operation puts back the pen and
// brush it found in the DC.
#pragma once

#include "platform/owl/TButton.h"
#include "platform/user/Controls.h"

#include <string>

class PaintedControl : public TButton {
 public:
  PaintedControl(TWindow* parent, int resourceId) : TButton(parent, resourceId) {}

  // The logo one to one at the top left on light grey, clipped to the
  // control; light grey alone when there is no logo.
  virtual void DrawLogo(const DRAWITEMSTRUCT& item);
  virtual void DrawBackground(const DRAWITEMSTRUCT& item);
  // An etched frame whose top edge runs 6 pixels below the control's top,
  // interrupted by the caption (none for an empty caption). The caption
  // "Effects:" also draws "Movement:" further right.
  virtual void DrawGroupFrame(const DRAWITEMSTRUCT& item, const std::string& caption);
  // A 12 by 12 box with its caption; held down (ODS_SELECTED) only the
  // box is drawn, as a double black square covering the tick.
  virtual void DrawCheckBox(const DRAWITEMSTRUCT& item, const std::string& caption, bool checked);
};
