/*
 * Declares commonPart(), which both window functions and testSupportPart() call.
 */
#pragma once
int commonPart();
