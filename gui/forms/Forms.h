// The windows that start-up creates, each into its global, in the order of the
// list: the main window first, which owns the others and closes the program.
//
//   Form1->ShowModal();    // a window's global, once start-up has created it
//
// A new window is its two folders (core/<name>, gui/forms/<name>), its header
// below and its line in the list. Windows made later, on demand, by another
// window (the wind and snow window of a town, the load combinations of the
// slab window and of the wind and snow window) are not listed.
#pragma once

#include "forms/about/About.h"
#include "forms/factors/Koef.h"
#include "forms/maps/Map.h"
#include "forms/roof/Roof.h"
#include "forms/slabs/Plocha.h"
#include "forms/walls/Main.h"

//      class       global
#define VELTORA_STARTUP_FORMS(FORM) \
    FORM(TForm1, Form1)             \
    FORM(TAboutForm, AboutForm)     \
    FORM(TForm2, Form2)             \
    FORM(TForm3, Form3)             \
    FORM(TForm4, Form4)             \
    FORM(TMapForm, MapForm)

#define VELTORA_DECLARE_FORM(Class, global) extern Class* global;
VELTORA_STARTUP_FORMS(VELTORA_DECLARE_FORM)
#undef VELTORA_DECLARE_FORM
