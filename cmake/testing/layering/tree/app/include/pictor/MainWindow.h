/*
 * Declares the window entry point that main.cpp and pictorTestSupport() call.
 */
#pragma once
int pictorWindow();
