#!/usr/bin/python3
"""Writes the two solver help texts compiled into Orvel,
resources/nubra/nubra_2293_help.txt (plain Nubra) and
resources/nubra/vyre_2293_help.txt (Nubra with the Vyre extension), in the
layout of the solver's "-help" output: "#" lines indented with tabs and
blanks, the parts "# Log Options", "# Post Processing Options" and
"# Run-Time Options", one entry per line as a right-aligned name, " - " and a
description, output entries ending in the solver's file name between "<<<"
and ">>>". The Vyre text holds every entry of the plain one and more. Run
from the source root:
    /usr/bin/python3 tools/gen_nubra_help.py
"""
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "nubra")

LOG = [
    ("default", "Default log parameters: iteration, time, residuals and integrated forces"),
    ("ITIME", "Iteration number"),
    ("STIME", "Physical simulation time [sec]"),
    ("ISTEP", "Time step number"),
    ("ICYCLE", "Cycle number of the dual time stepping"),
    ("WTIME", "Wall clock time since the start of the run [sec]"),
    ("CFL", "Mean flow CFL number in use"),
    ("CFLT", "Turbulence CFL number in use"),
    ("RESMF", "Mean flow residual, L2 norm"),
    ("RESMFMAX", "Mean flow residual, maximum norm"),
    ("RESTURB", "Turbulence residual, L2 norm"),
    ("CL", "Lift coefficient"),
    ("CD", "Drag coefficient"),
    ("CY", "Side force coefficient"),
    ("CMX", "Rolling moment coefficient"),
    ("CMY", "Pitching moment coefficient"),
    ("CMZ", "Yawing moment coefficient"),
    ("FX", "Force in X [N]"),
    ("FY", "Force in Y [N]"),
    ("FZ", "Force in Z [N]"),
    ("MX", "Moment about X [N m]"),
    ("MY", "Moment about Y [N m]"),
    ("MZ", "Moment about Z [N m]"),
    ("MDOT", "Mass flow through the scope [kg/sec]"),
    ("QDOT", "Heat flux through the scope [W]"),
    ("PAVG", "Area averaged static pressure [Pa]"),
    ("P0AVG", "Mass averaged total pressure [Pa]"),
    ("TAVG", "Area averaged static temperature [K]"),
    ("YPLUSMAX", "Largest wall y+ of the scope"),
    ("ORPHANS", "Number of orphan cells of the overset assembly"),
]
LOG_VYRE = [
    ("RESNEQ", "Non-equilibrium residual, L2 norm"),
    ("CFLN", "Non-equilibrium CFL number in use"),
    ("TVMAX", "Largest vibrational temperature [K]"),
    ("TVAVG", "Area averaged vibrational temperature [K]"),
    ("QRAD", "Radiative wall heat flux [W]"),
    ("YMIN", "Smallest mass fraction of any species"),
]
OUTPUT = [
    ("xyzb", "Plot3D grid with iblank", "xyzb"),
    ("xyz", "Plot3D grid without iblank", "xyz"),
    ("q", "Plot3D solution: density, momentum and total energy", "q"),
    ("ORVEL.ERR", "Interpolation errors, warnings and kinds of each cell", "orvel.err"),
    ("rho", "Density [kg/m^3]", "R"),
    ("uvw", "Velocity vector [m/sec]", "U,V,W"),
    ("p", "Static pressure [Pa]", "P"),
    ("T", "Static temperature [K]", "T"),
    ("mach", "Mach number", "M"),
    ("cp", "Pressure coefficient", "Cp"),
    ("p0", "Total pressure [Pa]", "P0"),
    ("mut", "Turbulent eddy viscosity [kg/(m sec)]", "MuT"),
    ("k", "Turbulent kinetic energy [m^2/sec^2]", "K"),
    ("omega", "Specific dissipation rate [1/sec]", "Omega"),
    ("yplus", "Wall y+ of the first cell", "Y+"),
    ("walldist", "Distance to the nearest wall [m]", "WallDist"),
    ("vort", "Vorticity magnitude [1/sec]", "Vort"),
    ("qcrit", "Q criterion [1/sec^2]", "Q"),
    ("cf", "Skin friction coefficient vector", "Cfx,Cfy,Cfz"),
    ("qwall", "Wall heat flux [W/m^2]", "Qw"),
    ("res", "Mean flow residual of each cell", "Res"),
    ("cfl", "Local CFL number", "CFL"),
    ("iblank", "Overset blanking flag", "IBlank"),
]
OUTPUT_VYRE = [
    ("Tv", "Vibrational temperature [K]", "Tv"),
    ("Y", "Mass fraction of each active species", "Y"),
    ("X", "Mole fraction of each active species", "X"),
    ("wdot", "Chemical source term of each species [kg/(m^3 sec)]", "Wdot"),
    ("gamma", "Mixture ratio of specific heats", "Gamma"),
    ("Rmix", "Mixture gas constant [J/(kg K)]", "Rmix"),
]


def entries(items, width, with_file):
    lines = []
    for item in items:
        name, text = item[0], item[1]
        line = "#\t%s - %s" % (name.rjust(width), text)
        if with_file:
            line += " <<<%s>>>" % item[2]
        lines.append(line)
    return lines


def text(variant, log, output):
    out = [
        "# %s 2.29.3 (build 2293)" % variant,
        "#",
        "# Usage: nubra [options] input_file",
        "#        nubra -help",
        "#",
        "# The input file holds one command per line. Solver commands begin with",
        "# -sim, -solve, -mcg or -kestal; zone commands with -zone and -bc; output",
        "# and log files with -p3d, -table and -log. Lines beginning with # are",
        "# comments.",
        "#",
        "# General Options",
        "#\t-sim restart.dir <folder>\tfolder of the restart files",
        "#\t-sim backup.dir <folder>\tfolder of the cyclic backups",
        "#\t-sim threads <n>\t\tnumber of solver threads",
        "#",
        "# Log Options",
        "#\t-log new <name> <every.iteration|every.step|every.cycle>",
        "#\t-log <name> add <parameter> [<scope>]",
        "#\t\tscope: global, all.zones, all.bodies, all.formations, all.forces",
        "#\t\tor the name of a zone, body, formation or force overlap",
        "#",
        "#\tParameters:",
    ]
    out += entries(log, 12, False)
    out += [
        "#",
        "# Post Processing Options",
        "#\t-p3d new <name> <do|do.overwrite|do.solution|do.all> <every> <amount>",
        "#\t-p3d <name> add <function>",
        "#\t-p3d <name> node | -p3d <name> center",
        "#\t-p3d <name> range <scope> <imin> <imax> <jmin> <jmax> <kmin> <kmax>",
        "#\t-table new <name> <every> <amount>",
        "#",
        "#\tFunctions (file name of each function between <<< and >>>):",
    ]
    out += entries(output, 12, True)
    out += [
        "#",
        "# Run-Time Options",
        "#\tThese commands may also be given in the file \"runtime\" of the run",
        "#\tfolder while the solver runs; it reads the file every cycle.",
        "#",
        "#\t-sim stop\t\t\twrite the restart and stop",
        "#\t-sim save\t\t\twrite the restart now",
        "#\t-sim cfl <value>\t\tset the mean flow CFL number",
        "#\t-zone <zone> chimera interpolation.priority <value>",
        "#\t\tset the interpolation priority of the zone: donors of zones with a",
        "#\t\thigher priority are preferred; the default priority is 0",
        "#\t-zone <zone> chimera interpolation.exclude <other zone>",
        "#",
        "# End of help",
    ]
    return "\n".join(out) + "\n"


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "nubra_2293_help.txt"), "w") as f:
        f.write(text("Nubra", LOG, OUTPUT))
    with open(os.path.join(OUT, "vyre_2293_help.txt"), "w") as f:
        f.write(text("Nubra/Vyre", LOG + LOG_VYRE, OUTPUT + OUTPUT_VYRE))


if __name__ == "__main__":
    main()
