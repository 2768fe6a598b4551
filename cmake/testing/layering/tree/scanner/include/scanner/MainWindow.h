/*
 * Declares scannerWindow(); shares its file name with pictor's header, so includes need the folder
 * prefix.
 */
#pragma once
int scannerWindow();
