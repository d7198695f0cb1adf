// SPDX-License-Identifier: GPL-3.0-or-later
/* The floor of a process start on this machine: a static program that only returns. */
int main(void) { return 0; }
