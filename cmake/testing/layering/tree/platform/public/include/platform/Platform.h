/*
 * Declares platformPart(), which player.cpp calls through this header.
 */
#pragma once
int platformPart();
