#version 120
// A full-screen pass over the selection mask: positions arrive in
// normalised device coordinates.

attribute vec2 a_position;
attribute vec2 a_texCoord;

varying vec2 v_texCoord;

void main()
{
    gl_Position = vec4(a_position, 0.0, 1.0);
    v_texCoord = a_texCoord;
}
