/*
 * Holds the dialog template id that FloorWindow.cpp hands to DialogBoxParamA.
 */
#pragma once
#define IDD_FLOOR 100
